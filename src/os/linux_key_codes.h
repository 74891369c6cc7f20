// The Linux input codes (linux/input-event-codes.h) of the input the program produces and
// watches: keyboard usages, consumer-control usages and mouse buttons, and back from a key to
// the program's key code.
#pragma once

// The key of a keyboard usage (HID page 7), or 0 for a usage without one.
int LinuxKeyOfKeyboardUsage(int usage);
// The key of a consumer-control usage (HID page 12), or 0.
int LinuxKeyOfConsumerUsage(int usage);
// The button of a bit of the mouse button byte (0 left, 1 right, 2 middle, 3 and 4 the side
// buttons), or 0.
int LinuxButtonOfMouseBit(int bit);
// The program's key code of a Linux key: its keyboard usage, or the media code (232 to 249)
// of a media key; 0 for a key the program has no code for.
int KeyCodeOfLinuxKey(int linuxKey);
