#include "catalogue/catalogue_lists.h"

namespace starsail {

namespace {

// Elements 1 and 6 are pictures, 7 the item's button, 8 the key, placed beyond the right edge
// of the 640-pixel list so it is never seen. Where the software and tool lists give no flag
// the kit's default, 0, stands.
const CatalogueList lists[] = {
    {CatalogueKind::systems,
     "/Daruze/starsail/systemlist.txt",
     "状态：获取系统列表",
     "获取系统列表失败，请重试！",
     "系统列表",
     {{{5, 5, 5, 100, 70, 0, 4},
       {0, 120, 2, 420, 130, 0, 0},
       {0, 120, 50, 420, 100, 1, 0},
       {0, 120, 16, 420, 100, 0, 0},
       {0, 120, 33, 60, 20, 0, 0},
       {1, 175, 27, 100, 20, 0, 0},
       {2, 532, 25, 80, 30, 1, 4},
       {6, 650, 0, 200, 30, 0, 0}}}},
    {CatalogueKind::software,
     "/Daruze/starsail/bibei.txt",
     "状态：获取必备软件",
     "获取软件列表失败，请重试！",
     "软件列表",
     {{{5, 2, 2, 75, 75, 0, 4},
       {0, 100, 2, 420, 13, 0, 0},
       {0, 100, 50, 420, 90, 1, 0},
       {0, 100, 16, 420, 100, 0, 0},
       {0, 100, 33, 60, 20, 0, 0},
       {1, 155, 27, 100, 20, 0, 0},
       {2, 530, 25, 80, 30, 0, 4},
       {0, 650, 0, 200, 30, 0, 0}}}},
    {CatalogueKind::tools,
     "/Daruze/starsail/tools.txt",
     "状态：获取工具列表",
     "获取软件列表失败，请重试！",
     "工具列表",
     {{{5, 1, 1, 75, 75, 0, 4},
       {0, 100, 2, 420, 13, 0, 0},
       {0, 100, 50, 420, 100, 1, 0},
       {0, 100, 16, 420, 100, 0, 0},
       {0, 100, 33, 60, 20, 0, 0},
       {1, 155, 27, 100, 20, 0, 0},
       {2, 530, 25, 80, 30, 0, 4},
       {0, 650, 0, 200, 30, 0, 0}}}},
};

}  // namespace

const CatalogueList& catalogueList(CatalogueKind kind) { return lists[static_cast<int>(kind)]; }

}  // namespace starsail
