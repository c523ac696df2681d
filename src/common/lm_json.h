// The module's JSON reader and writer on wide text. It knows integers only (no fractions or
// exponents). A Document owns a tree of values; callers walk and change it through Handles, which
// own nothing and reach the value where it sits in its parent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rz::LmJson {

// Type codes of the values; there is no 7. None is the null handle's.
enum class ValueType {
    None = 0,
    Null = 1,
    Object = 2,
    Bool = 3,
    String = 4,
    Long = 5,
    LongLong = 6,
    Array = 8,
};

class Value;
struct ReaderState;

// Where reading failed: line and column are 1-based, -1 when nothing was recorded.
struct Error {
    int code = 0;
    int line = -1;
    int column = -1;
};

// Error codes recorded while reading.
enum ErrorCode : int {
    kErrorNone = 0,
    kErrorObjectStart = 1,
    kErrorStringStart = 3,
    kErrorStringEnd = 4,
    kErrorLoneMinus = 5,
    kErrorMissingColon = 6,
    kErrorMissingSeparator = 7,
    kErrorBadEscape = 8,
    kErrorBadValue = 9,
    kErrorArrayStart = 10,
};

// Arrays and objects nested deeper than this are refused, so that downloaded text cannot exhaust
// the stack.
constexpr int kMaxNesting = 256;

// A value and the container that holds it. The null handle has neither; every operation on it
// answers empty or does nothing. A handle stays valid while its value is in the tree: changing a
// value through one handle leaves other handles of the old value dangling.
class Handle {
public:
    Handle() = default;
    Handle(Value* parent, Value* value) : m_parent(parent), m_value(value) {}
    Handle(const Handle&) = default;
    Handle& operator=(const Handle&) = default;
    virtual ~Handle() = default;

    [[nodiscard]] ValueType GetType() const;
    // The text of a string value, else null.
    [[nodiscard]] const wchar_t* AsString() const;
    // The number of an integer value, else 0.
    [[nodiscard]] int64_t AsInt64() const;
    // True only for the boolean true.
    [[nodiscard]] bool AsBool() const;
    [[nodiscard]] bool HasMember(std::wstring_view name) const;
    // The items of an array, else 0.
    [[nodiscard]] int GetItemCount() const;
    // Calls `visit` for each member of an object, in key order.
    void ForEachMember(const std::function<void(const std::wstring& name, Handle member)>& visit) const;

    // A value that is not an object is first replaced, in its parent, by an empty object (without a
    // parent: the null handle); a missing member is created as null.
    [[nodiscard]] Handle GetMember(std::wstring_view name);
    // The same for an array; the array grows with nulls up to `index`. A negative index gives the
    // null handle.
    [[nodiscard]] Handle GetItem(int index);
    // Replace the value, in its parent, and the handle then refers to the new value. A handle
    // without parent or value is left as it is.
    void SetString(std::wstring_view text);
    void SetLong(int32_t value);

protected:
    Value* m_parent = nullptr;
    Value* m_value = nullptr;

private:
    // The value, turned into `type` in its parent when it has another type; null when it cannot be.
    Value* Become(ValueType type);
};

// Every value is also a handle of itself, with its parent and its place there.
class Value : public Handle {
public:
    explicit Value(ValueType type) : m_type(type) { m_value = this; }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    [[nodiscard]] ValueType Type() const { return m_type; }
    [[nodiscard]] Value* Parent() const { return m_parent; }

    virtual bool Read(ReaderState& state) = 0;
    // Appends the value; `indent` blanks before the closing bracket of a broken-up container, and
    // `step` more before each of its items.
    virtual bool Write(std::wstring& out, bool pretty, int indent, int step) const = 0;

private:
    friend class ValueObject;
    friend class ValueArray;
    void Place(Value* parent, const std::wstring* key, size_t index) {
        m_parent = parent;
        m_key = key;
        m_index = index;
    }

    const ValueType m_type;
    const std::wstring* m_key = nullptr;  // in an object: the member's key, kept by the object
    size_t m_index = 0;                   // in an array: the item's index
};

[[nodiscard]] std::unique_ptr<Value> MakeValue(ValueType type);

class ValueNull final : public Value {
public:
    ValueNull() : Value(ValueType::Null) {}
    bool Read(ReaderState& state) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
};

class ValueBool final : public Value {
public:
    ValueBool() : Value(ValueType::Bool) {}
    bool Read(ReaderState& state) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    bool value = false;
};

class ValueString final : public Value {
public:
    ValueString() : Value(ValueType::String) {}
    bool Read(ReaderState& state) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    std::wstring value;
};

class ValueLong final : public Value {
public:
    ValueLong() : Value(ValueType::Long) {}
    bool Read(ReaderState& state) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    int32_t value = 0;
};

class ValueLongLong final : public Value {
public:
    ValueLongLong() : Value(ValueType::LongLong) {}
    bool Read(ReaderState& state) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    int64_t value = 0;
};

// Members ordered by key, compared by UTF-16 code unit.
class ValueObject final : public Value {
public:
    using Members = std::map<std::wstring, std::unique_ptr<Value>, std::less<>>;

    ValueObject() : Value(ValueType::Object) {}
    bool Read(ReaderState& state) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;

    [[nodiscard]] Value* Find(std::wstring_view name) const;
    // Puts `value` under `name`, replacing any member of that name.
    Value* Set(std::wstring_view name, std::unique_ptr<Value> value);
    // `member` itself when it has `type`; otherwise a new empty value of `type` takes its place and
    // the old one is destroyed. Null when `member` is not held here.
    Value* ReplaceMember(Value* member, ValueType type);
    [[nodiscard]] const Members& GetMembers() const { return m_members; }

private:
    Members m_members;
};

class ValueArray final : public Value {
public:
    ValueArray() : Value(ValueType::Array) {}
    bool Read(ReaderState& state) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;

    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] Value* At(int index) const { return m_items[static_cast<size_t>(index)].get(); }
    Value* Append(std::unique_ptr<Value> value);
    // As ValueObject::ReplaceMember.
    Value* ReplaceItem(Value* item, ValueType type);

private:
    std::vector<std::unique_ptr<Value>> m_items;
};

// A handle without parent whose value is the owned root.
class Document : public Handle {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override = default;

    // True when the text starts with a bool, a number, a string, an array or an object; what follows
    // it is not looked at. On failure the error is that of reading an object.
    bool Parse(std::wstring_view text);
    bool Parse(const wchar_t* text) { return Parse(text ? std::wstring_view(text) : std::wstring_view()); }
    [[nodiscard]] const Error& GetError() const { return m_error; }

    // The root as compact text (or laid out on lines); empty without a root.
    [[nodiscard]] std::wstring ToString(bool pretty = false) const;

    // An empty root object, or array, is made first when the document has no root.
    [[nodiscard]] Handle GetMember(std::wstring_view name);
    [[nodiscard]] Handle GetItem(int index);

private:
    void SetRoot(std::unique_ptr<Value> root);

    std::unique_ptr<Value> m_root;
    Error m_error;
};

}  // namespace rz::LmJson
