// WMI through its COM interfaces: a connection to root\CIMV2 per query, as nothing is kept
// between the program's few queries.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <wbemidl.h>

#include <mutex>

#include "platform/win32/wide.h"
#include "platform/win32/wmi_query.h"
#include "platform/wmi.h"

namespace starsail {

namespace {

// Owns one COM reference and releases it at the end of its scope. out() passes the bare slot to a
// call that stores an already counted interface, so use it only while the pointer is empty: a
// reference held before would be overwritten without a Release.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// Owns a string in COM's own allocation, which carries its length in front of the text; a plain
// wide string cannot stand in for it.
class Bstr {
 public:
  explicit Bstr(std::string_view utf8) : b_(SysAllocString(win32::wide(utf8).c_str())) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }
  BSTR get() const { return b_; }

 private:
  BSTR b_;
};

// COM on this thread for the length of one query. A thread already in the single-threaded
// apartment stays there (WMI answers in either), and the thread's COM state is left as found.
class ComScope {
 public:
  // On a thread already in the single-threaded apartment this fails and changes nothing, so the
  // destructor must not uninitialize. If the thread is already multithreaded it succeeds with
  // S_FALSE, which still has to be balanced.
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }

 private:
  HRESULT hr_;
};

// Initialized before use because VariantClear reads the type tag to decide what to free.
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v_); }
  VARIANT* get() { return &v_; }

 private:
  VARIANT v_;
};

// Both bounds are inclusive, so an empty array, whose upper bound lies below its lower one, gives
// no passes. A null element becomes an empty text, while one that cannot be read is skipped.
std::vector<std::string> textsOf(SAFEARRAY* array) {
  std::vector<std::string> texts;
  LONG low = 0, high = -1;
  if (!array || FAILED(SafeArrayGetLBound(array, 1, &low)) || FAILED(SafeArrayGetUBound(array, 1, &high))) return texts;
  for (LONG i = low; i <= high; ++i) {
    BSTR element = nullptr;
    if (SUCCEEDED(SafeArrayGetElement(array, &i, &element))) {
      texts.push_back(element ? win32::narrow(std::wstring_view(element, SysStringLen(element))) : std::string());
      // SafeArrayGetElement hands out a copy of the string, which is the caller's to free.
      SysFreeString(element);
    }
  }
  return texts;
}

// Integers up to 16 bits and signed 32-bit ones become int32. Unsigned 32-bit ones go to int64, so
// 4294967295 stays positive. Types not listed, null among them, become WmiNull.
WmiValue valueOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_BSTR: return v.bstrVal ? win32::narrow(std::wstring_view(v.bstrVal, SysStringLen(v.bstrVal))) : std::string();
    case VT_I1: return std::int32_t(v.cVal);
    case VT_UI1: return std::int32_t(v.bVal);
    case VT_I2: return std::int32_t(v.iVal);
    case VT_UI2: return std::int32_t(v.uiVal);
    case VT_I4: return std::int32_t(v.lVal);
    case VT_INT: return std::int32_t(v.intVal);
    case VT_UI4: return std::int64_t(v.ulVal);
    case VT_UINT: return std::int64_t(v.uintVal);
    case VT_I8: return std::int64_t(v.llVal);
    case VT_UI8: return std::int64_t(v.ullVal);
    case VT_R4: return double(v.fltVal);
    case VT_R8: return v.dblVal;
    case VT_BOOL: return v.boolVal != VARIANT_FALSE;
    case VT_ARRAY | VT_BSTR: return textsOf(v.parray);
    default: return WmiNull{};
  }
}

// The services of a namespace, or none.
bool connectWmi(std::string_view nameSpace, ComPtr<IWbemServices>& services) {
  static std::once_flag security;
  // COM security is set for the whole process and can be set only once. The result is ignored,
  // since it also fails when the process already has its settings.
  std::call_once(security, [] {
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT, RPC_C_IMP_LEVEL_IMPERSONATE,
                         nullptr, EOAC_NONE, nullptr);
  });
  ComPtr<IWbemLocator> locator;
  if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                              reinterpret_cast<void**>(locator.out()))))
    return false;
  Bstr path(nameSpace);
  if (FAILED(locator->ConnectServer(path.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.out())))
    return false;
  // Lets WMI act under the caller's identity for calls made through this proxy.
  CoSetProxyBlanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  return true;
}

}  // namespace

std::optional<WmiValue> queryWmiPropertyIn(std::string_view nameSpace, std::string_view query,
                                           std::string_view property) {
  std::optional<WmiValue> holder;
  // Declared before the interface pointers so that it is destroyed after them: they must be
  // released while COM is still initialized on this thread.
  ComScope com;
  ComPtr<IWbemServices> services;
  if (!connectWmi(nameSpace, services)) return holder;
  ComPtr<IEnumWbemClassObject> instances;
  Bstr language("WQL"), text(query);
  // With these flags the call returns before the results are ready, so an error in the query may
  // only show up in Next.
  if (FAILED(services->ExecQuery(language.get(), text.get(), WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                 nullptr, instances.out())))
    return holder;
  const std::wstring name = win32::wide(property);
  for (;;) {
    // A fresh pointer on each pass gives out() an empty slot and releases the previous instance.
    ComPtr<IWbemClassObject> instance;
    ULONG returned = 0;
    // Waits up to 2000 ms per instance. A timeout and the end of the results are both success
    // codes, so the count has to be checked too.
    const HRESULT hr = instances->Next(2000, 1, instance.out(), &returned);
    if (FAILED(hr) || returned != 1) break;
    Variant value;
    // Each readable value replaces the one before; a failed read keeps the earlier value.
    if (SUCCEEDED(instance->Get(name.c_str(), 0, value.get(), nullptr, nullptr))) holder = valueOf(*value.get());
  }
  return holder;
}

// No answer becomes the integer 0, whereas a property that exists but is null comes back as
// WmiNull.
WmiValue queryWmiProperty(std::string_view query, std::string_view property) {
  return queryWmiPropertyIn("root\\CIMV2", query, property).value_or(std::int32_t(0));
}

}  // namespace starsail
