/*
 * Loads the progress record and replaces it by way of a side file, comparing the text before the
 * move and again after it.
 */
#include "agent/agent_progress_file.h"

#include "platform/files.h"
#include "platform/log.h"

namespace starsail {

// A file that cannot be read is parsed as empty text.
AgentProgress loadProgress(std::string_view path) { return parseProgress(readWholeFile(path).value_or("")); }

bool saveProgress(std::string_view path, const AgentProgress& progress) {
  const std::string text = progressText(progress);
  const std::string fresh = std::string(path) + ".new";
  const bool saved = writeWholeFile(fresh, text) && readWholeFile(fresh) == text && moveFileReplacing(fresh, path) &&
                     readWholeFile(path) == text;
  if (!saved) logLine("could not write " + std::string(path));
  return saved;
}

}  // namespace starsail
