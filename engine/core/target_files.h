// Where a download lives on disk: the data under a temporary name with its journal beside it,
// and the final name it gets once it is complete and verified.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/task_request.h"

namespace starsail::engine {

struct TargetFiles {
  std::filesystem::path folder;
  std::filesystem::path finalFile;    // folder / name
  std::filesystem::path partFile;     // folder / name.part
  std::filesystem::path journalFile;  // folder / name.part.journal
};

// The files of a download; empty when the folder is missing or the name is not a plain file
// name that every supported system accepts.
std::optional<TargetFiles> targetFilesFor(const TaskRequest& request);

bool isPlainFileName(std::string_view name);

// `wanted` when no file of that name exists, else the first free "stem (n).ext" beside it.
std::filesystem::path freeNameFor(const std::filesystem::path& wanted);

}  // namespace starsail::engine
