#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// An element of a parsed XML document: name, attributes in file order, children and the
/// text directly inside it (entities decoded).
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text;

    /// The value of attribute `key`, or null.
    [[nodiscard]] const std::string* attribute(std::string_view key) const;
};

/// The document's root element, or an error with the byte offset where reading failed.
struct XmlResult {
    std::optional<XmlElement> root;
    std::string error;
};

/// A small, defensive XML reader: elements, attributes in single or double quotes, the
/// predefined and numeric character entities, comments, CDATA, the XML declaration and
/// DOCTYPE (skipped). Nesting is limited so hostile input cannot exhaust the stack.
/// Never throws.
[[nodiscard]] XmlResult parseXml(std::string_view text);

}  // namespace engine
