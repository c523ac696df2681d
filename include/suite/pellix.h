// pellix.dll, the suite's messaging library: parameter bags, calls to named objects served by this
// or another process of the same user, and named events to every subscriber.
//
// Everything here crosses the library's border. Interfaces are plain virtuals in their documented
// order with no virtual destructor; each object is ended through its own Release, by the side that
// made it. The one export, "DllQueryInterface", answers a new bag or call object, or the
// process-wide server, for the interface ids below; null for any other id.
#pragma once

#include "common/win.h"

#include <cstdint>

namespace pellix {

inline constexpr GUID kCallId = {0xA16E5729, 0x1E18, 0x4B7B, {0xA0, 0x90, 0xA0, 0x33, 0xF4, 0xB7, 0xCF, 0x3D}};
inline constexpr GUID kParamBagId = {0xF1A0A6D1, 0xC271, 0x4770, {0x83, 0xE4, 0x21, 0x4D, 0xAB, 0x29, 0x10, 0xDB}};
inline constexpr GUID kServerId = {0x0BCAB04C, 0xE848, 0x4D9F, {0x95, 0x5A, 0xD1, 0x1F, 0xFE, 0x7E, 0xCF, 0x12}};

using DllQueryInterfaceFn = void*(__stdcall*)(const GUID* id);
inline constexpr char kQueryExport[] = "DllQueryInterface";

// Results of calls and events besides the handler's own answer. Every one is non-zero, so a caller
// that reads 0 as success sees them as failures.
enum Result : int32_t {
    kOk = 0,
    kNotBound = -1,         // no library, call object or bag, or a call object bound to no object
    kNotServed = -100,      // no process serves that object
    kNoMethod = -101,       // the object does not have that method
    kPeerFailed = -102,     // the peer went away or broke the connection
    kTimedOut = -103,       // the peer did not answer in time
    kBadFrame = -104,       // a malformed or oversized message
    kBadArgument = -105,    // a null or empty name, a missing bag
    kAlreadyServed = -106,  // another object of that name is served already
};

// A bag of named values: 32-bit integers, texts and binary blocks. Names are case-sensitive; a
// getter that meets a value of another type answers its default.
struct IParamBag {
    virtual void Release() = 0;
    // 1 when stored.
    virtual uint8_t SetInt(const wchar_t* name, int32_t value) = 0;
    virtual uint8_t SetString(const wchar_t* name, const wchar_t* value) = 0;
    virtual uint8_t SetBinary(const wchar_t* name, const void* data, uint32_t size) = 0;
    // The size of the binary value, its first `capacity` bytes copied to `buffer` when that is not
    // null; -1 when there is none.
    virtual int32_t GetBinary(const wchar_t* name, void* buffer, uint32_t capacity) = 0;
    virtual int32_t GetInt(const wchar_t* name, int32_t fallback) = 0;
    // Points into the bag until the value changes, or answers `fallback`.
    virtual const wchar_t* GetString(const wchar_t* name, const wchar_t* fallback) = 0;
    // The characters the text needs, terminator included; the text is copied only when `buffer`
    // holds that many. -1 when there is no text of that name.
    virtual int32_t CopyString(const wchar_t* name, wchar_t* buffer, uint32_t capacity) = 0;
    virtual uint8_t Has(const wchar_t* name) = 0;
    // Copies every entry into `target`, replacing entries of the same name there. 0 on success.
    virtual int32_t CopyTo(IParamBag* target) = 0;
    virtual void Clear() = 0;
    // Replaces the content with the bag that ToText wrote. 0 on success; an empty text is an
    // empty bag; on failure the bag is left empty.
    virtual int32_t Parse(const wchar_t* text) = 0;
    // The name of entry `index` in name order and its kind (kEntryInt, kEntryText, kEntryBinary, or
    // 0 for a kind that bags of other libraries may hold); null past the last entry. The name is
    // valid until the bag next changes.
    virtual const wchar_t* EntryAt(uint32_t index, int32_t* kind) = 0;
    // The bag as one line of text, valid until the bag next changes.
    virtual const wchar_t* ToText() = 0;
};

inline constexpr int32_t kEntryInt = 1;
inline constexpr int32_t kEntryText = 2;
inline constexpr int32_t kEntryBinary = 3;

// One conversation: bound to an object for calls, or to none for events.
struct ICall {
    virtual void Release() = 0;
    virtual int32_t Bind(const wchar_t* object) = 0;
    // Ends the binding; Release closes too.
    virtual void Close() = 0;
    // Runs `method` of the bound object with `in`, filling `out`: the method's answer, or a Result.
    virtual int32_t Call(const wchar_t* method, IParamBag* in, IParamBag* out) = 0;
    // Sends `event` with `in` to every subscriber. With kFireAsync it returns at once and the
    // delivery goes on by itself.
    virtual int32_t Fire(const wchar_t* event, IParamBag* in, IParamBag* reserved, int32_t flags) = 0;
    // How long a peer may take to answer, for this object's later calls (10 s at first).
    virtual void SetTimeout(uint32_t milliseconds) = 0;
    // Waits up to `milliseconds` for this object's asynchronous deliveries; 0 when they are done.
    virtual int32_t WaitDelivered(uint32_t milliseconds) = 0;
};
inline constexpr int32_t kFireAsync = 1;

// A served method. The library releases it when the object is removed.
struct IMethod {
    virtual void Release() = 0;
    virtual int32_t Exec(IParamBag* in, IParamBag* out) = 0;
};

// An event subscriber. The library releases it when it is unsubscribed.
struct IListener {
    virtual void Release() = 0;
    virtual int32_t OnEvent(const wchar_t* event, IParamBag* params, int32_t flags) = 0;
    virtual uint8_t Equals(IListener* other) = 0;
};

// The process-wide server. Release does nothing: it lives as long as the process.
struct IServer {
    virtual void Release() = 0;
    // Takes `method` over, also on failure.
    virtual int32_t RegisterMethod(const wchar_t* object, const wchar_t* method, IMethod* handler) = 0;
    // Stops serving the object and releases its methods.
    virtual int32_t RemoveObject(const wchar_t* object) = 0;
    // Makes the object's methods callable; kAlreadyServed when any process serves that name.
    virtual int32_t StartServing(const wchar_t* object) = 0;
    // Returns once no call of the object runs any more (except the caller's own), serving messages
    // sent to the caller's windows meanwhile.
    virtual int32_t StopServing(const wchar_t* object) = 0;
    // Takes `listener` over, also on failure.
    virtual int32_t Subscribe(const wchar_t* event, IListener* listener) = 0;
    // Removes the subscription that Equals `binding` (which stays the caller's) and returns once its
    // handler runs on no other thread. Nothing happens when there is none.
    virtual int32_t Unsubscribe(const wchar_t* event, IListener* binding) = 0;
};

}  // namespace pellix
