// The city table: a tree of provinces, cities and districts with their names, pinyin names and
// weather numbers, read from the suite's city file and handed to the weather query library and to
// components that ask by navigate bundle.
#pragma once

#include "common/bundle.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class KCityItem {
public:
    KCityItem() = default;
    KCityItem(const KCityItem&) = delete;
    KCityItem& operator=(const KCityItem&) = delete;
    virtual ~KCityItem() = default;

    // The three texts and, under the list "children", one nested bundle a child.
    virtual void SaveToBundle(rz::IBundle* bundle) const;
    // Replaces the children by those of the bundle.
    virtual void LoadFromBundle(rz::IBundle* bundle);

    std::wstring name;
    std::wstring en;  // lower-case pinyin
    std::wstring num;
    KCityItem* parent = nullptr;
    std::vector<std::unique_ptr<KCityItem>> children;  // in file order
};

class KCityNumber {
public:
    // Parse results beside TinyXML's own error ids.
    static constexpr int kNotLoaded = -1;
    static constexpr int kLoaded = 0;
    static constexpr int kNoRootElement = 12;

    KCityNumber() = default;
    KCityNumber(const KCityNumber&) = delete;
    KCityNumber& operator=(const KCityNumber&) = delete;
    virtual ~KCityNumber() = default;

    // The module's table.
    static KCityNumber& Instance();

    // Answers "GetCityNumber", "GetCityByNumber" and "GetAllCitys"; false for any other "#func#"
    // or a missing bundle.
    virtual bool Navigate(rz::IBundle* in, rz::IBundle* out);

    // The module's folder + ressrc\chs\citys.xml.
    [[nodiscard]] static std::wstring GetCitysXmlPath();

    // Parses the file unless a load has already succeeded (or always, with `force`); true when the
    // table is loaded afterwards.
    bool Load(const std::wstring& path, bool force);

    // Walks the names joined by "/" from the top level down: each piece descends into the first
    // child of that name, a piece that matches none is passed over. The number, or the pinyin
    // name, of the node where the walk ends.
    [[nodiscard]] std::wstring GetCityNumber(std::wstring_view fullName) const;
    [[nodiscard]] std::wstring GetCityEn(std::wstring_view fullName) const;
    // The names from below `node` down to the first node in document order with that number,
    // joined by "/"; empty when none has it.
    [[nodiscard]] static std::wstring FindPathByNumber(const KCityItem& node, std::wstring_view number);

    [[nodiscard]] const KCityItem& Root() const { return m_root; }
    [[nodiscard]] int Version() const { return m_ver; }
    [[nodiscard]] int LastResult() const { return m_result; }

private:
    int ParseXml(const std::wstring& path);
    [[nodiscard]] const KCityItem& Walk(std::wstring_view fullName) const;

    int m_ver = 0;
    KCityItem m_root;
    int m_result = kNotLoaded;
    std::mutex m_lock;
};
