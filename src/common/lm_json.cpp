// The JSON tree: handles, containers and the document's root.
#include "common/lm_json.h"

namespace rz::LmJson {

std::unique_ptr<Value> MakeValue(ValueType type) {
    switch (type) {
        case ValueType::Null:
            return std::make_unique<ValueNull>();
        case ValueType::Object:
            return std::make_unique<ValueObject>();
        case ValueType::Bool:
            return std::make_unique<ValueBool>();
        case ValueType::String:
            return std::make_unique<ValueString>();
        case ValueType::Long:
            return std::make_unique<ValueLong>();
        case ValueType::LongLong:
            return std::make_unique<ValueLongLong>();
        case ValueType::Array:
            return std::make_unique<ValueArray>();
        case ValueType::None:
            break;
    }
    return nullptr;
}

ValueType Handle::GetType() const { return m_value ? m_value->Type() : ValueType::None; }

const wchar_t* Handle::AsString() const {
    if (GetType() != ValueType::String) return nullptr;
    return static_cast<const ValueString*>(m_value)->value.c_str();
}

int64_t Handle::AsInt64() const {
    switch (GetType()) {
        case ValueType::LongLong:
            return static_cast<const ValueLongLong*>(m_value)->value;
        case ValueType::Long:
            return static_cast<const ValueLong*>(m_value)->value;
        default:
            return 0;
    }
}

bool Handle::AsBool() const { return GetType() == ValueType::Bool && static_cast<const ValueBool*>(m_value)->value; }

bool Handle::HasMember(std::wstring_view name) const {
    return GetType() == ValueType::Object && static_cast<const ValueObject*>(m_value)->Find(name);
}

int Handle::GetItemCount() const {
    return GetType() == ValueType::Array ? static_cast<const ValueArray*>(m_value)->Count() : 0;
}

void Handle::ForEachMember(const std::function<void(const std::wstring& name, Handle member)>& visit) const {
    if (GetType() != ValueType::Object) return;
    auto* object = static_cast<ValueObject*>(m_value);
    for (const auto& [name, member] : object->GetMembers()) visit(name, Handle(object, member.get()));
}

Value* Handle::Become(ValueType type) {
    if (!m_value) return nullptr;
    if (m_value->Type() == type) return m_value;
    Value* replaced = nullptr;
    const ValueType container = m_parent ? m_parent->Type() : ValueType::None;
    if (container == ValueType::Object) {
        replaced = static_cast<ValueObject*>(m_parent)->ReplaceMember(m_value, type);
    } else if (container == ValueType::Array) {
        replaced = static_cast<ValueArray*>(m_parent)->ReplaceItem(m_value, type);
    }
    if (replaced) m_value = replaced;
    return replaced;
}

Handle Handle::GetMember(std::wstring_view name) {
    auto* object = static_cast<ValueObject*>(Become(ValueType::Object));
    if (!object) return {};
    Value* member = object->Find(name);
    if (!member) member = object->Set(name, std::make_unique<ValueNull>());
    return Handle(object, member);
}

Handle Handle::GetItem(int index) {
    auto* array = static_cast<ValueArray*>(Become(ValueType::Array));
    if (!array || index < 0) return {};
    while (array->Count() <= index) array->Append(std::make_unique<ValueNull>());
    return Handle(array, array->At(index));
}

void Handle::SetString(std::wstring_view text) {
    if (!m_parent) return;
    if (auto* string = static_cast<ValueString*>(Become(ValueType::String))) string->value = text;
}

void Handle::SetLong(int32_t value) {
    if (!m_parent) return;
    if (auto* number = static_cast<ValueLong*>(Become(ValueType::Long))) number->value = value;
}

Value* ValueObject::Find(std::wstring_view name) const {
    const auto it = m_members.find(name);
    return it == m_members.end() ? nullptr : it->second.get();
}

Value* ValueObject::Set(std::wstring_view name, std::unique_ptr<Value> value) {
    const auto [it, inserted] = m_members.insert_or_assign(std::wstring(name), std::move(value));
    it->second->Place(this, &it->first, 0);
    return it->second.get();
}

Value* ValueObject::ReplaceMember(Value* member, ValueType type) {
    if (!member || member->Parent() != this || !member->m_key) return nullptr;
    const auto it = m_members.find(*member->m_key);
    if (it == m_members.end() || it->second.get() != member) return nullptr;
    if (member->Type() == type) return member;
    auto fresh = MakeValue(type);
    if (!fresh) return nullptr;
    fresh->Place(this, &it->first, 0);
    it->second = std::move(fresh);
    return it->second.get();
}

Value* ValueArray::Append(std::unique_ptr<Value> value) {
    value->Place(this, nullptr, m_items.size());
    m_items.push_back(std::move(value));
    return m_items.back().get();
}

Value* ValueArray::ReplaceItem(Value* item, ValueType type) {
    if (!item || item->Parent() != this || item->m_index >= m_items.size()) return nullptr;
    auto& slot = m_items[item->m_index];
    if (slot.get() != item) return nullptr;
    if (item->Type() == type) return item;
    auto fresh = MakeValue(type);
    if (!fresh) return nullptr;
    fresh->Place(this, nullptr, item->m_index);
    slot = std::move(fresh);
    return slot.get();
}

void Document::SetRoot(std::unique_ptr<Value> root) {
    m_root = std::move(root);
    m_value = m_root.get();
}

Handle Document::GetMember(std::wstring_view name) {
    if (!m_root) SetRoot(std::make_unique<ValueObject>());
    return Handle(nullptr, m_root.get()).GetMember(name);
}

Handle Document::GetItem(int index) {
    if (!m_root) SetRoot(std::make_unique<ValueArray>());
    return Handle(nullptr, m_root.get()).GetItem(index);
}

}  // namespace rz::LmJson
