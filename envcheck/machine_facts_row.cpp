/*
 * Decides which image routes the machine leaves open, words them for the page and applies them to
 * the system list. showMachineFacts comes first and returns the routes; markSystemItems then tests
 * each listed image against them. The facts are stored on the way for later readers.
 */
#include "envcheck/machine_facts_row.h"

#include "download/image_resolution.h"
#include "download/random_text.h"
#include "download/resolver_answer.h"
#include "platform/log.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace starsail {

MachineRoutes showMachineFacts(CheckPage& page, bool gptSector) {
  const std::string systemDrive = page.systemDrive.caption();
  ModernFacts facts = gatherModernFacts(systemDrive.empty() ? 'C' : systemDrive[0]);
  // The sector test only fills a gap when Windows gives no style. It has to happen before the
  // facts are remembered and the routes decided, as both use the style.
  if (facts.style == PartitionStyle::unknown) facts.style = gptSector ? PartitionStyle::gpt : PartitionStyle::mbr;
  rememberModernFacts(facts);
  MachineRoutes routes = machineRoutes(facts);
  // Where the machine's facts leave the Ghost route open, the DOS hand-off must also be
  // stageable here; the row says so now rather than after a download.
  appState().reinstallRefusal.clear();
  if (routes.ghost && page.reinstallCheck) {
    if (const std::string why = page.reinstallCheck(); !why.empty()) {
      routes.ghost = false;
      routes.ghostRefusal = why;
      // An earlier message, such as the missing active partition, is kept; the reason still stands
      // in ghostRefusal.
      if (page.hardware.message.caption().empty()) page.hardware.message.setCaption(why);
    }
  }
  page.partitionStyle.setCaption(facts.style == PartitionStyle::gpt ? "GPT" : "MBR");
  page.bootFacts.setCaption(bootFactsText(facts));
  page.storageFacts.setCaption(storageFactsText(facts) + " · " + routesText(routes));
  // With both routes closed, the WIM/ESD reason replaces any earlier message.
  if (!routes.ghost && !routes.modern) page.hardware.message.setCaption(routes.modernRefusal);
  logLine("routes: " + routesText(routes) + (routes.ghost ? "" : "; Ghost: " + routes.ghostRefusal) +
          (routes.modern ? "" : "; WIM/ESD: " + routes.modernRefusal));
  return routes;
}

void markSystemItems(kit::Control systemList, const MachineRoutes& routes) {
  // With both routes open no image can be refused, so the resolver is not asked at all.
  if (routes.ghost && routes.modern) return;
  for (int item = 1; item <= systemList.iconItemCount(); ++item) {
    const std::string key = systemList.elementText(item, 8);
    if (key.empty()) continue;
    std::string headers;
    const auto answer = askResolver(resolverUrl(settings().resolverBaseUrl, key, randomLetters(3)), headers);
    // An item whose image cannot be named stays unmarked, and the loop goes on.
    if (!answer) {
      logLine("system item " + std::to_string(item) + ": the resolver names no image for " + key);
      continue;
    }
    const ImageKind kind = imageKindOf(answer->fileName);
    if (routes.takes(kind)) continue;
    systemList.setElementText(item, 7, "无法安装");
    systemList.setElementText(item, 3, "本机无法安装：" + routes.refusalFor(kind));
    logLine("system item " + std::to_string(item) + " (" + answer->fileName + ") marked: " + routes.refusalFor(kind));
  }
  systemList.updateList();
}

}  // namespace starsail
