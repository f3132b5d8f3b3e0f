// Which edition of a WIM or ESD image is offered first, and how each is listed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "wim/wim_description.h"

namespace starsail {

// The index of the image whose EDITIONID is the running Windows' edition (letter case ignored),
// so the licence the PC came with stays valid; otherwise the first image's.
int preselectedEdition(const wim::WimDescription& description, std::string_view runningEditionId);

// The size after applying, as every size is shown (sizeText): "16.09GB", "832MB"; "未知" without one.
std::string appliedSizeText(const wim::WimImage& image);

// The name a list shows: NAME, or DISPLAYNAME, or "映像 N" when the image has neither.
std::string editionLabel(const wim::WimImage& image);

}  // namespace starsail
