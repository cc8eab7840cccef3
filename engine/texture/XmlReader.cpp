#include "engine/texture/XmlReader.h"

#include <cstdint>

namespace engine {

namespace {

constexpr int MAX_DEPTH = 64;

bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || u >= 0x80;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// Recursive-descent reader over the whole text; every method reports failure by returning
/// false and leaving a message in `error`.
class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    XmlResult run() {
        XmlResult result;
        skipMisc();
        XmlElement root;
        if (!atEnd() && peek() == '<' && readElement(root, 0)) {
            skipMisc();
            if (atEnd()) {
                result.root = std::move(root);
                return result;
            }
            fail("content after the root element");
        } else if (_error.empty()) {
            fail("no root element");
        }
        result.error = _error + " at byte " + std::to_string(_errorAt);
        return result;
    }

private:
    [[nodiscard]] bool atEnd() const { return _pos >= _text.size(); }
    [[nodiscard]] char peek() const { return _text[_pos]; }
    [[nodiscard]] bool startsWith(std::string_view s) const { return _text.substr(_pos, s.size()) == s; }

    bool fail(std::string message) {
        if (_error.empty()) {
            _error = std::move(message);
            _errorAt = _pos;
        }
        return false;
    }

    void skipSpace() {
        while (!atEnd() && isSpace(peek())) ++_pos;
    }

    bool skipPast(std::string_view terminator) {
        const std::size_t end = _text.find(terminator, _pos);
        if (end == std::string_view::npos) {
            _pos = _text.size();
            return fail("unterminated '" + std::string(terminator) + "'");
        }
        _pos = end + terminator.size();
        return true;
    }

    /// Skips whitespace, comments, processing instructions and DOCTYPE outside elements.
    void skipMisc() {
        while (true) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return;
            } else if (startsWith("<!DOCTYPE") || startsWith("<!doctype")) {
                if (!skipDoctype()) return;
            } else {
                return;
            }
        }
    }

    bool skipDoctype() {
        int bracketDepth = 0;
        while (!atEnd()) {
            const char c = _text[_pos++];
            if (c == '[') ++bracketDepth;
            else if (c == ']') --bracketDepth;
            else if (c == '>' && bracketDepth <= 0) return true;
        }
        return fail("unterminated DOCTYPE");
    }

    bool readName(std::string& out) {
        const std::size_t start = _pos;
        while (!atEnd() && isNameChar(peek())) ++_pos;
        if (_pos == start) {
            return fail("expected a name");
        }
        out.assign(_text.substr(start, _pos - start));
        return true;
    }

    /// Decodes text up to `stop` (not consumed) with entities resolved.
    bool readText(char stop, std::string& out) {
        while (!atEnd() && peek() != stop) {
            const char c = peek();
            if (c == '&') {
                if (!readEntity(out)) return false;
            } else if (stop != '<' && c == '<') {
                return fail("'<' inside an attribute value");
            } else {
                out += c;
                ++_pos;
            }
        }
        return true;
    }

    bool readEntity(std::string& out) {
        const std::size_t end = _text.find(';', _pos);
        if (end == std::string_view::npos || end - _pos > 12) {
            return fail("bad entity");
        }
        const std::string_view name = _text.substr(_pos + 1, end - _pos - 1);
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty()) return fail("bad character reference");
            std::uint32_t cp = 0;
            for (const char d : digits) {
                std::uint32_t v = 0;
                if (d >= '0' && d <= '9') v = static_cast<std::uint32_t>(d - '0');
                else if (hex && d >= 'a' && d <= 'f') v = static_cast<std::uint32_t>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F') v = static_cast<std::uint32_t>(d - 'A' + 10);
                else return fail("bad character reference");
                cp = cp * (hex ? 16u : 10u) + v;
                if (cp > 0x10FFFF) return fail("character reference out of range");
            }
            appendUtf8(out, cp);
        } else {
            return fail("unknown entity");
        }
        _pos = end + 1;
        return true;
    }

    bool readAttributes(XmlElement& element) {
        while (true) {
            skipSpace();
            if (atEnd()) return fail("unterminated tag");
            if (peek() == '>' || peek() == '/') return true;
            std::string key;
            if (!readName(key)) return false;
            skipSpace();
            if (atEnd() || peek() != '=') return fail("expected '=' after attribute " + key);
            ++_pos;
            skipSpace();
            if (atEnd() || (peek() != '"' && peek() != '\'')) return fail("expected a quoted value");
            const char quote = _text[_pos++];
            std::string value;
            if (!readText(quote, value)) return false;
            if (atEnd()) return fail("unterminated attribute value");
            ++_pos;
            element.attributes.emplace_back(std::move(key), std::move(value));
        }
    }

    bool readElement(XmlElement& element, int depth) {
        if (depth > MAX_DEPTH) return fail("elements nested too deeply");
        ++_pos;  // '<'
        if (!readName(element.name)) return false;
        if (!readAttributes(element)) return false;
        if (peek() == '/') {
            ++_pos;
            if (atEnd() || peek() != '>') return fail("expected '>'");
            ++_pos;
            return true;
        }
        ++_pos;  // '>'
        while (true) {
            if (!readText('<', element.text)) return false;
            if (atEnd()) return fail("unclosed element " + element.name);
            if (startsWith("</")) {
                _pos += 2;
                std::string closing;
                if (!readName(closing)) return false;
                if (closing != element.name) return fail("mismatched closing tag " + closing);
                skipSpace();
                if (atEnd() || peek() != '>') return fail("expected '>'");
                ++_pos;
                return true;
            }
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (startsWith("<![CDATA[")) {
                const std::size_t start = _pos + 9;
                if (!skipPast("]]>")) return false;
                element.text.append(_text.substr(start, _pos - 3 - start));
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return false;
            } else {
                XmlElement child;
                if (!readElement(child, depth + 1)) return false;
                element.children.push_back(std::move(child));
            }
        }
    }

    std::string_view _text;
    std::size_t _pos = 0;
    std::string _error;
    std::size_t _errorAt = 0;
};

}  // namespace

const std::string* XmlElement::attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

XmlResult parseXml(std::string_view text) {
    // A UTF-8 byte order mark may lead the document.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    return Reader(text).run();
}

}  // namespace engine
