/*
 * Builds the element index of a text in one pass from left to right. Each start tag adds a record
 * as a child of the innermost open element, and those that are not self-closed are pushed onto
 * open_. An end tag is matched through innermost_ to the innermost open element of its name;
 * anything opened inside that element is cut off as non-ended, and its children are hoisted.
 * Comments, processing instructions, CDATA sections and a document type are skipped whole. Each
 * fault adds a result entry and marks the document ill-formed; success needs exactly one top-level
 * element and no fault.
 */
#include "xml/xml_parser.h"

#include <unordered_map>
#include <vector>

#include "xml/xml_markup.h"

namespace {

bool IsAsciiLetter(wchar_t ch) {
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

bool StartsStartTag(wchar_t ch) {
    // Beyond ASCII letters, ':' and '_', every character from code 123 up may start a tag name.
    return IsAsciiLetter(ch) || ch == L':' || ch == L'_' || ch >= 123;
}

CString Number(size_t value) {
    return std::to_wstring(value);
}

class Parser {
public:
    Parser(std::wstring_view text, ElementIndex& index, XmlResultText& result)
        : text_(text), index_(index), result_(result) {}

    bool Run();

private:
    struct OpenElement {
        int32_t record;
        std::wstring_view name;
        // The next open element further out with the same name, or -1.
        int outerSameName;
    };

    // Each returns the offset after the node that starts with '<' at `pos`.
    size_t StartTag(size_t pos);
    size_t EndTag(size_t pos);
    size_t Markup(size_t pos);
    size_t DocumentType(size_t pos);
    // Finds `terminator` from `from`; on failure reports the node as cut short.
    size_t NodeEnd(size_t pos, size_t from, std::wstring_view terminator, const wchar_t* kind);

    size_t SyntaxError(const wchar_t* word, size_t pos);
    size_t Unterminated(const wchar_t* kind, size_t pos);

    void Push(int32_t record, std::wstring_view name);
    void Pop();
    // Closes the open elements from the innermost down to `depth` (exclusive) as non-ended.
    void CutOff(size_t depth, size_t offset);

    std::wstring_view text_;
    ElementIndex& index_;
    XmlResultText& result_;
    bool illFormed_ = false;
    std::vector<OpenElement> open_;
    // For each tag name, the innermost open element of that name (its depth in open_).
    std::unordered_map<std::wstring_view, int> innermost_;
};

bool Parser::Run() {
    size_t pos = 0;
    while (pos < text_.size()) {
        if (text_[pos] != L'<') {
            // Text between tags is skipped in one search, up to the next '<' or the end.
            const size_t next = text_.find(L'<', pos);
            pos = next == std::wstring_view::npos ? text_.size() : next;
            continue;
        }
        // A '<' as the last character cannot start any node.
        if (pos + 1 >= text_.size()) {
            pos = Unterminated(L"tag", pos);
            continue;
        }
        const wchar_t ch = text_[pos + 1];
        if (ch == L'/') {
            pos = EndTag(pos);
        } else if (ch == L'!' || ch == L'?') {
            pos = Markup(pos);
        } else if (StartsStartTag(ch)) {
            pos = StartTag(pos);
        } else {
            pos = SyntaxError(L"first_tag_syntax", pos);
        }
    }
    // Whatever is still open when the text ends is cut off as non-ended there.
    CutOff(0, text_.size());

    // Record 0 stands for the whole document: it spans the full text and carries the ill-formed
    // flag.
    ElementRecord& document = index_[0];
    document.start = 0;
    document.length = static_cast<int32_t>(text_.size());
    if (illFormed_) {
        document.flagsAndLevel |= ElementRecord::kIllFormed;
    }
    // Levels are computed only now, once hoisting has settled each record's parent.
    index_.ComputeLevels();
    if (document.firstChild == 0) {
        result_.Add(L"no_root_element");
        return false;
    }
    // A top-level element with a sibling makes parsing fail even when there is no other fault.
    const bool single = index_[document.firstChild].next == 0;
    if (!single) {
        result_.Add(L"root_has_sibling");
    }
    return single && !illFormed_;
}

size_t Parser::StartTag(size_t pos) {
    const StartTagEnd end = ScanStartTag(text_, pos);
    if (end.close == std::wstring_view::npos) {
        return Unterminated(L"start_tag", pos);
    }
    // <a x="1"> at offset 5 closes at 13, so the tag is 13 + 1 - 5 = 9 characters.
    const size_t tagLength = end.close + 1 - pos;
    if (tagLength > ElementRecord::kMaxStartTagLength) {
        // Longer than the index can record: counted as broken markup.
        return SyntaxError(L"start_tag_too_long", pos);
    }

    // The record covers the start tag alone until an end tag extends its length.
    const int32_t number = index_.Add();
    ElementRecord& record = index_[number];
    record.start = static_cast<int32_t>(pos);
    record.length = static_cast<int32_t>(tagLength);
    record.startTagLength = static_cast<uint32_t>(tagLength);
    index_.AppendChild(open_.empty() ? 0 : open_.back().record, number);
    // A self-closed tag opens nothing, so only other start tags are pushed, under their name.
    if (!end.empty) {
        Push(number, text_.substr(pos + 1, TagNameEnd(text_, pos + 1) - pos - 1));
    }
    return end.close + 1;
}

size_t Parser::EndTag(size_t pos) {
    const size_t close = text_.find(L'>', pos + 2);
    if (close == std::wstring_view::npos) {
        return Unterminated(L"end_tag", pos);
    }
    const size_t nameEnd = TagNameEnd(text_, pos + 2);
    const std::wstring_view name = text_.substr(pos + 2, nameEnd - pos - 2);
    const size_t tagLength = close + 1 - pos;
    const auto match = innermost_.find(name);
    // An end tag naming no open element, or too long for the index, is reported and skipped
    // without closing anything.
    if (match == innermost_.end() || tagLength > ElementRecord::kMaxEndTagLength) {
        result_.Add(L"lone_end_tag", {{L"tagname", CString(name)}, {L"offset", Number(pos)}});
        illFormed_ = true;
        return close + 1;
    }
    const auto depth = static_cast<size_t>(match->second);
    // In <a><b></a> the end tag matches a at depth 0, so b at depth 1 is cut off as non-ended
    // before a gets its end tag.
    CutOff(depth + 1, pos);
    ElementRecord& record = index_[open_[depth].record];
    // The element's length now runs to the end of its end tag.
    record.length = static_cast<int32_t>(close + 1) - record.start;
    record.endTagLength = static_cast<uint32_t>(tagLength);
    Pop();
    return close + 1;
}

size_t Parser::Markup(size_t pos) {
    if (text_[pos + 1] == L'?') {
        return NodeEnd(pos, pos + 2, L"?>", L"processing_instruction");
    }
    if (pos + 2 >= text_.size()) {
        return Unterminated(L"tag", pos);
    }
    switch (text_[pos + 2]) {
        case L'-':
            if (pos + 3 >= text_.size()) {
                return Unterminated(L"comment", pos);
            }
            if (text_[pos + 3] != L'-') {
                return SyntaxError(L"comment_tag_syntax", pos);
            }
            return NodeEnd(pos, pos + 4, L"-->", L"comment");
        case L'[':
            if (pos + 3 >= text_.size()) {
                return Unterminated(L"cdata_section", pos);
            }
            // A CDATA section is then skipped up to the first ']]>'.
            if (text_[pos + 3] != L'C') {
                return SyntaxError(L"cdata_section_syntax", pos);
            }
            return NodeEnd(pos, pos + 4, L"]]>", L"cdata_section");
        case L'D':
            return DocumentType(pos);
        default:
            return SyntaxError(L"exclamation_tag_syntax", pos);
    }
}

size_t Parser::DocumentType(size_t pos) {
    wchar_t quote = 0;
    bool inSubset = false;
    // The document type ends at the first '>' that lies outside quotes and outside the bracketed
    // internal subset.
    for (size_t i = pos + 3; i < text_.size(); ++i) {
        const wchar_t ch = text_[i];
        if (quote != 0) {
            if (ch == quote) {
                quote = 0;
            }
        } else if (ch == L'"' || ch == L'\'') {
            quote = ch;
        } else if (ch == L'[') {
            inSubset = true;
        } else if (ch == L']') {
            inSubset = false;
        } else if (ch == L'>' && !inSubset) {
            return i + 1;
        } else if (inSubset && text_.substr(i).starts_with(L"<!--")) {
            // A comment of the internal subset is skipped whole: quotes and brackets in it
            // are plain text.
            const size_t end = text_.find(L"-->", i + 4);
            if (end == std::wstring_view::npos) {
                break;
            }
            i = end + 2;
        } else if (inSubset && text_.substr(i).starts_with(L"<?")) {
            // So is a processing instruction.
            const size_t end = text_.find(L"?>", i + 2);
            if (end == std::wstring_view::npos) {
                break;
            }
            i = end + 1;
        } else if (inSubset && ch == L'<' && i + 1 < text_.size() && text_[i + 1] == L'!') {
            // Declarations of the internal subset: ELEMENT, ATTLIST, ENTITY, NOTATION.
            const wchar_t kind = i + 2 < text_.size() ? text_[i + 2] : 0;
            // Inside the subset, '<!' must start a declaration beginning with E, A or N; anything
            // else is a syntax error.
            if (kind != L'E' && kind != L'A' && kind != L'N') {
                return SyntaxError(L"doctype_tag_syntax", i);
            }
        }
    }
    // Running out of text, or an unterminated comment or instruction in the subset, leaves the
    // document type unterminated.
    return Unterminated(L"document_type", pos);
}

size_t Parser::NodeEnd(size_t pos, size_t from, std::wstring_view terminator, const wchar_t* kind) {
    const size_t end = text_.find(terminator, from);
    if (end == std::wstring_view::npos) {
        return Unterminated(kind, pos);
    }
    return end + terminator.size();
}

size_t Parser::SyntaxError(const wchar_t* word, size_t pos) {
    result_.Add(word, {{L"offset", Number(pos)}});
    illFormed_ = true;
    // Parsing resumes after the next '>', or at the end of the text when there is none.
    const size_t next = text_.find(L'>', pos + 1);
    return next == std::wstring_view::npos ? text_.size() : next + 1;
}

size_t Parser::Unterminated(const wchar_t* kind, size_t pos) {
    result_.Add(L"unterminated_tag_syntax", {{L"type", kind}, {L"offset", Number(pos)}});
    illFormed_ = true;
    // Taking the rest of the text ends Run's loop, so nothing after an unterminated node is
    // indexed.
    return text_.size();
}

void Parser::Push(int32_t record, std::wstring_view name) {
    // For <a><b><a>, the first a gets depth 0 and outerSameName -1; the second gets depth 2 with
    // outerSameName 0, and innermost_ maps a to 2.
    const auto [place, added] = innermost_.try_emplace(name, static_cast<int>(open_.size()));
    open_.push_back({record, name, added ? -1 : place->second});
    place->second = static_cast<int>(open_.size()) - 1;
}

void Parser::Pop() {
    const OpenElement& top = open_.back();
    // Popping makes the outer element of the same name innermost again, or drops the name when no
    // other is open.
    if (top.outerSameName < 0) {
        innermost_.erase(top.name);
    } else {
        innermost_[top.name] = top.outerSameName;
    }
    open_.pop_back();
}

void Parser::CutOff(size_t depth, size_t offset) {
    // Outermost first, so that each element's children move up only once.
    for (size_t i = depth; i < open_.size(); ++i) {
        const int32_t number = open_[i].record;
        ElementRecord& record = index_[number];
        // A non-ended element ends with its start tag: its length shrinks to that tag, and its
        // children become its siblings through HoistChildren.
        record.length = static_cast<int32_t>(record.startTagLength);
        record.endTagLength = 0;
        record.flagsAndLevel |= ElementRecord::kNonEnded;
        index_.HoistChildren(number);
        // offset is where the element begins, offset2 where it was cut off.
        result_.Add(L"unended_start_tag", {{L"tagname", CString(open_[i].name)},
                                           {L"offset", Number(static_cast<size_t>(record.start))},
                                           {L"offset2", Number(offset)}});
        illFormed_ = true;
    }
    // Popping only after marking keeps innermost_ right for the depths that stay open.
    while (open_.size() > depth) {
        Pop();
    }
}

}  // namespace

bool ParseXml(std::wstring_view text, ElementIndex& index, XmlResultText& result) {
    // Room is guessed at one record per 64 characters plus 8, so 640 characters give 18.
    index.Reset(text.size() / 64 + 8);
    // An empty text has no root element but gets no result entry.
    if (text.empty()) {
        return false;
    }
    // A text longer than kMaxXmlTextLength is not scanned; it is reported as having no root
    // element and is marked ill-formed.
    if (text.size() > kMaxXmlTextLength) {
        result.Add(L"no_root_element");
        index[0].flagsAndLevel |= ElementRecord::kIllFormed;
        return false;
    }
    return Parser(text, index, result).Run();
}
