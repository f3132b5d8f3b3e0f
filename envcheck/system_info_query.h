// Facts about the running operating system: one property of Win32_OperatingSystem per
// operation, converted by its kind, plus five answers from plain Windows calls. No operation
// reports an error: a query that gets no answer gives "0", 0, false or the empty date.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "envcheck/wmi_conversions.h"

#define SYSTEM_INFO_TEXT_PROPERTIES(X)                                                                           \
  X(BootDevice) X(BuildType) X(Caption) X(CodeSet) X(CountryCode) X(CSDVersion) X(CSName) X(Description)        \
  X(Locale) X(Manufacturer) X(Organization) X(OSArchitecture) X(OtherTypeDescription) X(PlusProductID)          \
  X(RegisteredUser) X(SerialNumber) X(Status) X(SystemDevice) X(SystemDirectory) X(SystemDrive) X(Version)      \
  X(WindowsDirectory)

#define SYSTEM_INFO_NUMBER_PROPERTIES(X)                                                                         \
  X(BuildNumber) X(CurrentTimeZone) X(DataExecutionPrevention_SupportPolicy) X(EncryptionLevel)                 \
  X(ForegroundApplicationBoost) X(FreePhysicalMemory) X(FreeSpaceInPagingFiles) X(FreeVirtualMemory)            \
  X(MaxNumberOfProcesses) X(MaxProcessMemorySize) X(NumberOfLicensedUsers) X(NumberOfProcesses)                 \
  X(NumberOfUsers) X(OperatingSystemSKU) X(OSLanguage) X(OSProductSuite) X(OSType) X(PlusVersionNumber)         \
  X(ServicePackMajorVersion) X(ServicePackMinorVersion) X(SizeStoredInPagingFiles) X(SuiteMask)                 \
  X(TotalSwapSpaceSize) X(TotalVirtualMemorySize) X(TotalVisibleMemorySize)

#define SYSTEM_INFO_TRUTH_PROPERTIES(X)                                                                          \
  X(DataExecutionPrevention_Available) X(DataExecutionPrevention_32BitApplications)                             \
  X(DataExecutionPrevention_Drivers) X(Debug) X(Distributed) X(PAEEnabled) X(PortableOperatingSystem) X(Primary)

#define SYSTEM_INFO_DATE_PROPERTIES(X) X(InstallDate) X(LastBootUpTime) X(LocalDateTime)

namespace starsail {

// The query of one property: "Select <name> From Win32_OperatingSystem".
#define STARSAIL_OS_QUERY(name) "Select " #name " From Win32_OperatingSystem"

class SystemInfoQuery {
 public:
#define STARSAIL_TEXT_OPERATION(name) std::string query##name() const;
  SYSTEM_INFO_TEXT_PROPERTIES(STARSAIL_TEXT_OPERATION)
#undef STARSAIL_TEXT_OPERATION
#define STARSAIL_NUMBER_OPERATION(name) std::int64_t query##name() const;
  SYSTEM_INFO_NUMBER_PROPERTIES(STARSAIL_NUMBER_OPERATION)
#undef STARSAIL_NUMBER_OPERATION
#define STARSAIL_TRUTH_OPERATION(name) bool query##name() const;
  SYSTEM_INFO_TRUTH_PROPERTIES(STARSAIL_TRUTH_OPERATION)
#undef STARSAIL_TRUTH_OPERATION
#define STARSAIL_DATE_OPERATION(name) DateTime query##name() const;
  SYSTEM_INFO_DATE_PROPERTIES(STARSAIL_DATE_OPERATION)
#undef STARSAIL_DATE_OPERATION

  // Appends the installed user-interface languages; returns how many were appended.
  int queryMUILanguages(std::vector<std::string>& languages) const;

  // OSType 18: a Windows NT family system.
  bool isOSTypeWinNT() const;
  // ProductType 3: a server edition.
  bool isProductTypeServer() const;

  std::string queryUserName() const;  // empty when it cannot be read
  std::string queryTimeZoneName() const;
  std::string queryCurrencySymbol() const;
  std::string queryLongDateFormat() const;
  std::string queryTimeFormat() const;
};

}  // namespace starsail
