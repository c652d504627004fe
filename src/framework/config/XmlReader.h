#pragma once
// XmlReader: a forward-only reader over one XML document. Each Read steps to the next node in document order:
// an element's start, its text, its end. Comments and white-space-only text are not visited. Main thread only.

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class XmlReader {
public:
    enum class NodeType { None, Element, Text, EndElement };

    // Reads over `document` (kept alive by the reader). Null gives a reader with nothing to read.
    explicit XmlReader(std::unique_ptr<pugi::xml_document> document);

    // Steps to the next node; false once the document is done (the reader then stands on nothing).
    bool Read();
    // True once Read has gone past the last node.
    bool eof() const { return m_done; }

    // The node the reader stands on: its kind, its element name (empty for text and for nothing), its text.
    NodeType nodeType() const;
    std::string name() const;
    std::string value() const;
    // Nesting depth of the node: 0 for the root element.
    int depth() const;
    // The attribute of the element the reader stands on, or nullopt (also on anything but an element start).
    std::optional<std::string> GetAttribute(const char* attribute) const;
    // The element the reader stands on the start of; an empty node anywhere else.
    pugi::xml_node element() const;

private:
    struct Step {
        pugi::xml_node node;
        NodeType type;
        int depth;
    };

    std::unique_ptr<pugi::xml_document> m_document;
    std::vector<Step> m_steps; // every node of the walk, in order
    std::size_t m_next = 0;    // the step the next Read moves to
    bool m_done = false;
};

} // namespace game
