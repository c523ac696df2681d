// A cursor over an XML document: loads a data file, moves between elements by path or by child
// and sibling steps, reads and writes attributes and text, and creates missing elements on the
// way, so that one object both reads a file and builds one. Names, paths and attribute values are
// UTF-8; the caller saves the document with TinyXML itself.
#pragma once

#include <tinyxml.h>
#include <string>

class KXmlWrapper {
public:
    KXmlWrapper() = default;
    KXmlWrapper(const KXmlWrapper&) = delete;
    KXmlWrapper& operator=(const KXmlWrapper&) = delete;

    // Replaces the document with the file's (at most 2 MB); false, with an empty document, when
    // the file cannot be read, is empty or does not parse. The cursor is cleared either way.
    bool LoadFile(const wchar_t* path);

    // Puts the cursor on the element that `path` names from the document, its first part being
    // the root's name; null or empty names the root. With `create`, missing elements on the way
    // are made (and in a document without root, the declaration and every element of the path).
    bool SelectPath(const char* path, bool create);
    // The same from the cursor's element (from the document when there is no cursor), never
    // creating; an empty path gives false and leaves the cursor.
    bool SelectChildPath(const char* path);

    // Steps to the first child or the next sibling element, of that name unless it is null or
    // empty; false, cursor unchanged, when there is none.
    bool ToFirstChild(const char* name = nullptr);
    bool ToNextSibling(const char* name = nullptr);
    // Steps to the parent element; false at the root.
    bool ToParent();
    // Appends an element of that name to the cursor's and moves onto it.
    bool AddChild(const char* name);

    // The attribute decoded from UTF-8; false, with an empty text, when it or the cursor is missing.
    bool GetAttribute(const char* name, std::wstring& value) const;
    bool GetIntAttribute(const char* name, int& value) const;
    bool SetAttribute(const char* name, const char* value);
    bool SetIntAttribute(const char* name, int value);

    // The text that the element begins with; false, with an empty text, when it holds none.
    bool GetText(std::wstring& text) const;
    // Makes `text` the element's first child, in place of the first child it had.
    bool SetText(const wchar_t* text);

    [[nodiscard]] TiXmlDocument& Document() { return m_document; }
    [[nodiscard]] const TiXmlDocument& Document() const { return m_document; }

private:
    TiXmlDocument m_document;
    TiXmlElement* m_current = nullptr;
};
