// Why a file was not taken as a usable WIM or ESD image, with the text the user is shown.
#pragma once
#include <string>

namespace starsail::wim {

enum class WimFault {
  none,
  unreadable,           // the file could not be read
  tooShort,             // shorter than a header
  notWim,               // no WIM tag at its start
  badHeader,            // a header field that no WIM has
  writeInProgress,      // the file was never finished
  splitSet,             // one part of a .swm set
  resourceOutside,      // a resource that lies beyond the end of the file
  noDescription,        // no XML description
  descriptionCompressed,
  descriptionTooLarge,
  descriptionUnreadable,  // not UTF-16 text: encrypted or damaged
  descriptionSyntax,      // not well-formed XML, or not a WIM description
  noImages,
  imageCountMismatch,
  badImageIndex,
  badIntegrityTable,
};

struct WimRefusal {
  WimFault fault = WimFault::none;
  std::string message;  // for the user, in Chinese
  std::string detail;   // for the log: which field or resource, what was found
};

// The user's text for a fault.
std::string faultMessage(WimFault fault);
WimRefusal refusal(WimFault fault, std::string detail = {});

}  // namespace starsail::wim
