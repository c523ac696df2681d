// KBundle: putting, getting, lists and the container's life.
#include "common/bundle.h"

#include "common/bundle_items.h"

#include <algorithm>
#include <unordered_set>

namespace rz {
namespace {

// A copy of `source` as a new bundle; a null source gives an empty one.
KBundle* CopyOf(IBundle* source) {
    auto* copy = new KBundle;
    if (source) source->CopyTo(copy);
    return copy;
}

}  // namespace

KBundle::KBundle() = default;

KBundle::~KBundle() { Clear(); }

void KBundle::Release() { delete this; }

template <typename Item>
Item* KBundle::Find(const wchar_t* key) {
    const auto it = m_items.find(std::wstring_view(key));
    if (it == m_items.end() || it->second->GetType() != Item::kCode) return nullptr;
    return static_cast<Item*>(it->second.get());
}

bool KBundle::Store(const wchar_t* key, std::unique_ptr<IDATA_ITEM> item) {
    const std::wstring_view name(key);
    if (name.size() > kMaxKeyLength) return false;
    const auto it = m_items.find(name);
    if (it != m_items.end()) {
        it->second = std::move(item);
    } else {
        m_items.emplace(std::wstring(name), std::move(item));
    }
    return true;
}

bool KBundle::PutInt(const wchar_t* key, int32_t value) { return Store(key, std::make_unique<DATA_ITEM_INT>(value)); }

bool KBundle::PutInt64(const wchar_t* key, int64_t value) {
    return Store(key, std::make_unique<DATA_ITEM_INT64>(value));
}

bool KBundle::PutDouble(const wchar_t* key, double value) {
    return Store(key, std::make_unique<DATA_ITEM_DOUBLE>(value));
}

bool KBundle::PutPtr(const wchar_t* key, void* value) { return Store(key, std::make_unique<DATA_ITEM_PTR>(value)); }

bool KBundle::PutString(const wchar_t* key, const wchar_t* text) {
    return Store(key, std::make_unique<DATA_ITEM_STRING>(text ? text : L""));
}

bool KBundle::PutBinary(const wchar_t* key, const void* data, uint32_t size) {
    auto item = std::make_unique<DATA_ITEM_BINARY>();
    if (data) item->value.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return Store(key, std::move(item));
}

bool KBundle::PutBundle(const wchar_t* key, IBundle* bundle) {
    if (bundle == this) return false;
    if (const auto* held = Find<DATA_ITEM_BUNDLE>(key); held && bundle && held->bundle.get() == bundle) return true;
    auto item = std::make_unique<DATA_ITEM_BUNDLE>();
    if (bundle) {
        item->bundle = std::make_unique<KBundle>();
        bundle->CopyTo(item->bundle.get());
    }
    return Store(key, std::move(item));
}

bool KBundle::PutList(const wchar_t* key, IBundle* const* bundles, uint32_t count) {
    // The array may be the list's own (from GetList), so read it whole before changing anything.
    const std::vector<IBundle*> entries(bundles, bundles ? bundles + count : bundles);
    auto* held = Find<DATA_ITEM_LIST>(key);
    if (!held) {
        auto item = std::make_unique<DATA_ITEM_LIST>();
        for (IBundle* entry : entries) item->elements.push_back(CopyOf(entry));
        return Store(key, std::move(item));
    }
    // An element named twice is kept once, at its first place; the repeats become copies.
    std::unordered_set<IBundle*> unused(held->elements.begin(), held->elements.end());
    std::vector<IBundle*> rebuilt;
    rebuilt.reserve(entries.size());
    for (IBundle* entry : entries) {
        rebuilt.push_back(unused.erase(entry) ? entry : CopyOf(entry));
    }
    for (IBundle* old : held->elements) {
        if (unused.count(old)) old->Release();
    }
    held->elements = std::move(rebuilt);
    return true;
}

bool KBundle::AddListItem(const wchar_t* key, IBundle* bundle) {
    KBundle* copy = CopyOf(bundle);
    if (auto* held = Find<DATA_ITEM_LIST>(key)) {
        held->elements.push_back(copy);
        return true;
    }
    auto item = std::make_unique<DATA_ITEM_LIST>();
    item->elements.push_back(copy);
    return Store(key, std::move(item));
}

bool KBundle::RemoveListItem(const wchar_t* key, IBundle* bundle) {
    auto* held = Find<DATA_ITEM_LIST>(key);
    if (!held) return false;
    const auto it = std::find(held->elements.begin(), held->elements.end(), bundle);
    if (it == held->elements.end()) return false;
    IBundle* element = *it;
    held->elements.erase(it);
    element->Release();
    return true;
}

bool KBundle::RemoveListItemAt(const wchar_t* key, uint32_t index) {
    auto* held = Find<DATA_ITEM_LIST>(key);
    if (!held || index >= held->elements.size()) return false;
    IBundle* element = held->elements[index];
    held->elements.erase(held->elements.begin() + index);
    element->Release();
    return true;
}

int32_t KBundle::GetInt(const wchar_t* key, int32_t defaultValue) {
    const auto* item = Find<DATA_ITEM_INT>(key);
    return item ? item->value : defaultValue;
}

int64_t KBundle::GetInt64(const wchar_t* key, int64_t defaultValue) {
    const auto* item = Find<DATA_ITEM_INT64>(key);
    return item ? item->value : defaultValue;
}

double KBundle::GetDouble(const wchar_t* key, double defaultValue) {
    const auto* item = Find<DATA_ITEM_DOUBLE>(key);
    return item ? item->value : defaultValue;
}

void* KBundle::GetPtr(const wchar_t* key) {
    const auto* item = Find<DATA_ITEM_PTR>(key);
    return item ? item->value : nullptr;
}

const wchar_t* KBundle::GetString(const wchar_t* key, const wchar_t* defaultText) {
    const auto* item = Find<DATA_ITEM_STRING>(key);
    return item ? item->value.c_str() : defaultText;
}

const uint8_t* KBundle::GetBinary(const wchar_t* key, uint32_t* size) {
    const auto* item = Find<DATA_ITEM_BINARY>(key);
    if (!item) return nullptr;
    if (size) *size = static_cast<uint32_t>(item->value.size());
    // An empty value is present all the same, so it must not look absent.
    static const uint8_t kNoBytes = 0;
    return item->value.empty() ? &kNoBytes : item->value.data();
}

IBundle* KBundle::GetBundle(const wchar_t* key) {
    const auto* item = Find<DATA_ITEM_BUNDLE>(key);
    return item ? item->bundle.get() : nullptr;
}

IBundle** KBundle::GetList(const wchar_t* key, uint32_t* count) {
    auto* item = Find<DATA_ITEM_LIST>(key);
    if (!item) return nullptr;
    if (count) *count = static_cast<uint32_t>(item->elements.size());
    return item->elements.empty() ? nullptr : item->elements.data();
}

IBundle* KBundle::GetListItem(const wchar_t* key, uint32_t index) {
    const auto* item = Find<DATA_ITEM_LIST>(key);
    return item && index < item->elements.size() ? item->elements[index] : nullptr;
}

bool KBundle::HasKey(const wchar_t* key) { return m_items.find(std::wstring_view(key)) != m_items.end(); }

void KBundle::Clear() { m_items.clear(); }

void KBundle::Remove(const wchar_t* key) {
    const auto it = m_items.find(std::wstring_view(key));
    if (it != m_items.end()) m_items.erase(it);
}

void KBundle::CopyTo(IBundle* destination) {
    if (!destination) return;
    // A scratch form, so that a pointer handed out by this bundle's Serialize stays valid.
    std::vector<uint8_t> form;
    WriteForm(form);
    (void)destination->Deserialize(form.data(), static_cast<uint32_t>(form.size()), false);
}

}  // namespace rz
