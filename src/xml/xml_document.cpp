/*
 * Keeps a document's text and its element index in step through loads, navigation and edits. Each
 * load decodes the text, keeping byte-order marks in marks_ for saving, and ends in Parse, which
 * rebuilds index_ and resets the position. Navigation moves three record numbers, parent_,
 * current_ and child_, along the index's sibling and parent links; record 0 is the document
 * itself. Each edit builds the changed markup, puts it into text_ through Splice, which has the
 * index shift its positions, and then sets the lengths of the record it touched. Results and
 * faults of each operation collect in result_.
 */
#include "xml/xml_document.h"

#include <string>

#include "xml/xml_escape.h"
#include "xml/xml_file_io.h"
#include "xml/xml_markup.h"
#include "xml/xml_parser.h"

namespace {

// Documents are small (catalogue, layouts, exchange files); anything much larger is refused
// rather than read into memory.
constexpr size_t kMaxFileSize = 256u << 20;

CString Number(size_t value) {
    return std::to_wstring(value);
}

}  // namespace

// Parsing the empty text leaves an index holding only the document record, so navigation and edits
// have a record 0 to work from.
XmlDocument::XmlDocument() {
    Parse();
}

bool XmlDocument::SetText(std::wstring_view text) {
    result_.Clear();
    // Text given directly has no byte-order marks of its own, so those of an earlier load are
    // dropped before a save can use them.
    marks_ = {};
    text_.assign(text);
    return Parse();
}

bool XmlDocument::LoadFile(const CString& path) {
    result_.Clear();
    marks_ = {};
    std::string bytes;
    FileFailure failure;
    if (!ReadWholeFile(path, kMaxFileSize, bytes, failure)) {
        result_.Add(L"file_error", {{L"msg", failure.message}, {L"n", Number(failure.number)}});
        // A failed read leaves an empty document: the text is cleared and parsed again so that
        // neither the index nor the position refers to the old text, and false is returned
        // whatever Parse says.
        text_.clear();
        Parse();
        return false;
    }
    // Decoding turns the bytes into text, records any byte-order marks in marks_ and reports to
    // result_ before the parse adds its own entries.
    text_ = DecodeXmlFile(bytes, marks_, result_);
    return Parse();
}

bool XmlDocument::LoadBytes(std::string_view bytes) {
    result_.Clear();
    marks_ = {};
    text_ = DecodeXmlFile(bytes, marks_, result_);
    return Parse();
}

bool XmlDocument::SaveFile(const CString& path) {
    result_.Clear();
    WritableFile file;
    FileFailure failure;
    // Each failing step leaves its error number and message in failure, and that is what gets
    // reported.
    const auto fail = [&] {
        result_.Add(L"file_error", {{L"msg", failure.message}, {L"n", Number(failure.number)}});
        return false;
    };
    if (!file.Create(path, failure)) {
        return fail();
    }
    const EncodedXml encoded = EncodeXmlFile(text_, marks_, result_);
    if (!file.Write(encoded.bytes, failure)) {
        return fail();
    }
    // The write is recorded before Close, so the result names the encoding and byte count even
    // when closing then fails.
    result_.Add(L"write",
                {{L"encoding", encoded.encoding}, {L"length", Number(encoded.bytes.size())}});
    if (!file.Close(failure)) {
        return fail();
    }
    return true;
}

// With parent_ 0 the walk is over the top-level elements; current_ 0 means none is current, so the
// next FindElement starts at the first child.
void XmlDocument::ResetPosition() {
    parent_ = 0;
    current_ = 0;
    child_ = 0;
}

bool XmlDocument::FindElement(std::wstring_view name) {
    const std::wstring_view wanted = NameToken(name);
    // Searching resumes after the current element, so repeated calls with one name visit each
    // matching sibling in turn; a 0 link ends the chain.
    const int32_t first = current_ != 0 ? index_[current_].next : index_[parent_].firstChild;
    for (int32_t element = first; element != 0; element = index_[element].next) {
        if (wanted.empty() || TagName(element) == wanted) {
            current_ = element;
            // A newly found or added element has no remembered child, so entering it starts before
            // its first child.
            child_ = 0;
            return true;
        }
    }
    return false;
}

bool XmlDocument::EnterElement() {
    if (current_ == 0) {
        return false;
    }
    parent_ = current_;
    // When the remembered child is 0, the next FindElement starts at the first child of the
    // element just entered.
    current_ = child_;
    child_ = 0;
    return true;
}

bool XmlDocument::LeaveElement() {
    if (parent_ == 0) {
        return false;
    }
    // Remembering the element being left lets a later EnterElement on the parent return to it.
    child_ = current_;
    current_ = parent_;
    // At the top level this gives the document record, 0, after which LeaveElement fails.
    parent_ = index_[current_].parent;
    return true;
}

CString XmlDocument::GetTagName() const {
    return current_ != 0 ? CString(TagName(current_)) : CString();
}

CString XmlDocument::GetAttribute(std::wstring_view name) const {
    if (current_ == 0) {
        return {};
    }
    const std::wstring_view tag = StartTag(current_);
    AttributeSpan span;
    size_t afterLast = 0;
    if (!FindAttribute(tag, TagNameEnd(tag, 1), name, span, afterLast)) {
        return {};
    }
    return UnescapeValue(span.Value(tag));
}

bool XmlDocument::SetAttribute(std::wstring_view name, int value) {
    return SetAttribute(name, std::to_wstring(value));
}

bool XmlDocument::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (current_ == 0 || !IsWritableName(name)) {
        return false;
    }
    const std::wstring_view tag = StartTag(current_);
    const CString quoted = L"\"" + EscapeValue(value, true) + L"\"";
    AttributeSpan span;
    size_t afterLast = 0;
    size_t offset = 0;
    size_t removed = 0;
    CString inserted;
    // An attribute with a value has its value span replaced; a bare one, written without '=', gets
    // '=' and the value after its name; a missing one is appended with a leading blank at
    // afterLast.
    if (FindAttribute(tag, TagNameEnd(tag, 1), name, span, afterLast)) {
        if (span.hasEquals) {
            offset = span.valueStart;
            removed = span.valueEnd - span.valueStart;
            inserted = quoted;
        } else {
            offset = span.nameEnd;
            inserted = L"=" + quoted;
        }
    } else {
        offset = afterLast;
        inserted = L" " + CString(name) + L"=" + quoted;
    }
    // Adding b=1 to <a> inserts ' b="1"', six characters, so the tag grows from 3 to 9; a tag too
    // long for the index is refused before the text changes.
    const size_t tagLength = tag.size() - removed + inserted.size();
    if (tagLength > ElementRecord::kMaxStartTagLength) {
        return false;
    }
    // The new tag must still end where it did and still close its element or not, or the
    // text would no longer say what the index says (for example a value given to the bare
    // attribute in <a flag/>, which is not empty, would make it empty).
    CString changed(tag);
    changed.replace(offset, removed, inserted);
    const StartTagEnd end = ScanStartTag(changed, 0);
    const ElementRecord& record = index_[current_];
    // An element without an end tag that was not cut off as non-ended is self-closed; the
    // rescanned tag must agree.
    const bool empty = record.endTagLength == 0 && !record.Has(ElementRecord::kNonEnded);
    if (end.close != changed.size() - 1 || end.empty != empty) {
        return false;
    }
    if (!Splice(static_cast<size_t>(index_[current_].start) + offset, removed, inserted)) {
        return false;
    }
    // Splice moves positions through the index; the start tag's own length is set here.
    index_[current_].startTagLength = static_cast<uint32_t>(tagLength);
    return true;
}

bool XmlDocument::AddElement(std::wstring_view name) {
    // Both <name/> and a later end tag </name> are the name plus three characters.
    if (!IsWritableName(name) || name.size() + 3 > ElementRecord::kMaxEndTagLength) {
        return false;
    }
    const CString element = L"<" + CString(name) + L"/>";
    int32_t start = 0;
    // A parent without an end tag is self-closed or non-ended; SplitEmptyParent gives a
    // self-closed one an end tag and refuses a non-ended one.
    if (current_ == 0 && parent_ != 0 && index_[parent_].endTagLength == 0) {
        if (!SplitEmptyParent(element, start)) {
            return false;
        }
    } else {
        size_t offset = 0;
        CString prefix;
        if (current_ != 0) {
            offset = static_cast<size_t>(index_[current_].End());
        } else if (parent_ == 0) {
            offset = text_.size();
        } else {
            const ElementRecord& parent = index_[parent_];
            const int32_t contentStart = parent.start + static_cast<int32_t>(parent.startTagLength);
            const int32_t contentEnd = parent.End() - static_cast<int32_t>(parent.endTagLength);
            // For a parent written <a></a>, a line break first puts the new element on a line of
            // its own.
            if (contentStart == contentEnd) {
                prefix = L"\r\n";
            }
            offset = static_cast<size_t>(contentEnd);
        }
        // Over the line break and blanks in front of the next tag, so the new element starts
        // a line of its own.
        size_t next = offset;
        while (next < text_.size() && IsXmlSpace(text_[next])) {
            ++next;
        }
        // The blanks are skipped only when a tag or the end of the text follows; otherwise the
        // element goes in at the original offset.
        if (next == text_.size() || text_[next] == L'<') {
            offset = next;
        }
        if (!Splice(offset, 0, prefix + element + L"\r\n")) {
            return false;
        }
        start = static_cast<int32_t>(offset + prefix.size());
    }

    // The record is made only after the splice, so shifting the positions does not move it.
    const int32_t number = index_.Add();
    ElementRecord& record = index_[number];
    record.start = start;
    record.length = static_cast<int32_t>(element.size());
    record.startTagLength = static_cast<uint32_t>(element.size());
    if (current_ != 0) {
        index_.InsertAfter(current_, number);
    } else {
        index_.AppendChild(parent_, number);
    }
    record.SetLevel(index_[parent_].Level() + 1);
    current_ = number;
    child_ = 0;
    return true;
}

bool XmlDocument::SplitEmptyParent(std::wstring_view element, int32_t& newStart) {
    const ElementRecord& parent = index_[parent_];
    // A non-ended element has lost its children to its siblings; it cannot take new ones.
    if (parent.Has(ElementRecord::kNonEnded) || parent.startTagLength < 3) {
        return false;
    }
    // The slash is the character before the closing '>': for <a/> at offset 10 it is at 10 + 4 - 2
    // = 12.
    const size_t slash = static_cast<size_t>(parent.start) + parent.startTagLength - 2;
    if (text_[slash] != L'/') {
        return false;
    }
    const std::wstring_view name = TagName(parent_);
    const size_t endTagLength = name.size() + 3;
    if (endTagLength > ElementRecord::kMaxEndTagLength) {
        return false;
    }
    // <a/> becomes <a> CR LF <new/> CR LF </a>.
    const CString inserted = L">\r\n" + CString(element) + L"\r\n</" + CString(name);
    // Only the slash is replaced; the tag's own '>' stays and now closes the new end tag.
    if (!Splice(slash, 1, inserted)) {
        return false;
    }
    ElementRecord& split = index_[parent_];
    // For <a/> at 10: the start tag <a> is 4 - 1 = 3 long, CR LF sit at 13 and 14, the new element
    // starts at 15 (slash + 3), and </a> is 1 + 3 = 4 long.
    split.startTagLength = split.startTagLength - 1;
    split.endTagLength = static_cast<uint32_t>(endTagLength);
    newStart = static_cast<int32_t>(slash + 3);
    return true;
}

bool XmlDocument::Parse() {
    // The position is reset first so that no record number of the old index stays in use.
    ResetPosition();
    return ParseXml(text_, index_, result_);
}

std::wstring_view XmlDocument::StartTag(int32_t element) const {
    const ElementRecord& record = index_[element];
    return std::wstring_view(text_).substr(static_cast<size_t>(record.start),
                                           record.startTagLength);
}

std::wstring_view XmlDocument::TagName(int32_t element) const {
    const std::wstring_view tag = StartTag(element);
    return tag.substr(1, TagNameEnd(tag, 1) - 1);
}

bool XmlDocument::Splice(size_t offset, size_t removed, std::wstring_view inserted) {
    const size_t needed = text_.size() - removed + inserted.size();
    // The text may not grow beyond kMaxXmlTextLength, past which ParseXml refuses to index it.
    if (needed > kMaxXmlTextLength) {
        return false;
    }
    if (needed > text_.capacity()) {
        // Capacity grows by half again plus 128, so a run of small edits does not reallocate each
        // time.
        text_.reserve(needed + needed / 2 + 128);
    }
    text_.replace(offset, removed, inserted);
    // The index gets the place, the count removed and the change in length; 4 characters inserted
    // for 3 removed gives +1.
    index_.Shift(static_cast<int32_t>(offset), static_cast<int32_t>(removed),
                 static_cast<int32_t>(inserted.size()) - static_cast<int32_t>(removed));
    return true;
}
