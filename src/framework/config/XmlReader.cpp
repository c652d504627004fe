/*
 * Flattens a pugixml tree into a list of steps once, in the constructor, and then only moves an
 * index along that list. Read advances m_next, which is one more than the index of the current
 * step, so 0 means nothing has been read yet. The accessors go through nodeType(), whose range
 * check guards their use of m_next - 1. The steps hold node handles into m_document, so the
 * document must live as long as they do.
 */
#include "framework/config/XmlReader.h"

#include <utility>

namespace game {

XmlReader::XmlReader(std::unique_ptr<pugi::xml_document> document) : m_document(std::move(document)) {
    if (!m_document) return;
    // An explicit stack, not recursion: a deeply nested document must not exhaust the call stack.
    struct Frame {
        pugi::xml_node node;
        bool opened;
        int depth;
    };
    std::vector<Frame> stack;
    // Siblings are pushed last to first, so the first one is popped first and document order
    // holds.
    for (pugi::xml_node child = m_document->last_child(); child; child = child.previous_sibling())
        stack.push_back({child, false, 0});
    while (!stack.empty()) {
        Frame frame = stack.back();
        stack.pop_back();
        const pugi::xml_node node = frame.node;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            m_steps.push_back({node, NodeType::Text, frame.depth});
            continue;
        }
        if (node.type() != pugi::node_element) continue;
        if (frame.opened) {
            m_steps.push_back({node, NodeType::EndElement, frame.depth});
            continue;
        }
        m_steps.push_back({node, NodeType::Element, frame.depth});
        if (!node.first_child()) continue; // an empty element has no end of its own
        // The closing frame goes below the children and pops after them: <a><b/>x</a> gives
        // Element a at 0, Element b at 1, Text x at 1, EndElement a at 0.
        stack.push_back({node, true, frame.depth});
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back({child, false, frame.depth + 1});
    }
}

bool XmlReader::Read() {
    if (m_next >= m_steps.size()) {
        m_done = true;
        // One beyond the size, because m_next equal to the size still means standing on the last
        // step. Further calls stay here.
        m_next = m_steps.size() + 1;
        return false;
    }
    ++m_next;
    return true;
}

XmlReader::NodeType XmlReader::nodeType() const {
    if (m_next == 0 || m_next > m_steps.size()) return NodeType::None;
    return m_steps[m_next - 1].type;
}

std::string XmlReader::name() const {
    const NodeType type = nodeType();
    if (type != NodeType::Element && type != NodeType::EndElement) return {};
    return m_steps[m_next - 1].node.name();
}

std::string XmlReader::value() const {
    if (nodeType() != NodeType::Text) return {};
    return m_steps[m_next - 1].node.value();
}

int XmlReader::depth() const {
    if (nodeType() == NodeType::None) return 0;
    return m_steps[m_next - 1].depth;
}

pugi::xml_node XmlReader::element() const {
    if (nodeType() != NodeType::Element) return {};
    return m_steps[m_next - 1].node;
}

std::optional<std::string> XmlReader::GetAttribute(const char* attribute) const {
    // Off an element start, element() is an empty node and the lookup finds nothing; an attribute
    // that is present but empty still gives an empty string.
    const pugi::xml_attribute found = element().attribute(attribute);
    if (!found) return std::nullopt;
    return std::string(found.value());
}

} // namespace game
