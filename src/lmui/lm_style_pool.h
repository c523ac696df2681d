// The named styles of the style tables (XML 60001), process-wide, filled and read on the UI thread.
// The first copy that defines a style wins.
#pragma once

#include "lmui/lm_style.h"

#include <map>
#include <memory>
#include <string>

class TiXmlElement;

class LmStylePool {
public:
    static LmStylePool& Instance();

    // The style of that name, or the default (empty-name) style; never null.
    [[nodiscard]] LmStyle& GetStyle(const std::string& name);
    // Empties the pool and loads every copy of the style table; TRUE when any copy was found.
    BOOL Reload();
    // Adds the "class" children of one "style" document.
    void LoadStyles(const TiXmlElement* root);
    // Parses one copy of the table; false when it does not parse.
    bool LoadStylesFromText(const char* text);
    void RemoveAll();

private:
    LmStylePool() = default;
    std::map<std::string, std::unique_ptr<LmStyle>> m_styles;
};
