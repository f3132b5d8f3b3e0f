// The layout of mainWindow: one row per control (name, kind, parent, page of the parent,
// left, top, width, height, initial text). MAIN_WINDOW_CONTROLS(X) expands X for every row, so
// the layout table and the named members of MainWindow come from this one list.
#pragma once

// Describes the main window as data: one macro lists the controls, and two long texts are macros
// of their own that rows refer to. The including code passes in a macro, and the preprocessor
// applies it to each row. MainWindow uses that three times: to declare a member per control, to
// build the table of control specifications, and to look each control up by its name and bind it
// to its member. A row added or renamed here changes the three together, but code that uses the
// member must follow by hand.
#define STARSAIL_MAIN_WINDOW_TEXT_EX3 \
  "现在你可以喝杯茶休息一下了，之后的操作都由我来帮您完成！\r\n支持断点续传，中断后可以继续从原进度下载！"

// The original home page line advertised a third-party acceleration module; the program ships
// its own download engine, so the line says that instead.
#define STARSAIL_MAIN_WINDOW_TEXT_EX20 "内置多线程加速下载引擎，将下载速度提升到极致"

#define MAIN_WINDOW_CONTROLS(X)                                                                     \
  X(窗口EX1, captionButtons, "", 0, 48, 320, 60, 60, "")                                           \
  X(工具条EX1, toolbar, "", 0, 123, 33, 392, 48, "主页|一键重装|备份还原|系统必备|小工具")         \
  X(选择夹EX_全局, pageControl, "", 0, 0, 80, 640, 342, "默认|系统重装|备份还原|常用软件|小工具")  \
  X(分组框EX1, groupBox, "", 0, 0, 421, 640, 28, "")                                               \
  X(时钟1, timer, "", 0, 0, 0, 0, 0, "")                                                           \
  X(ZIP压缩1, zip, "", 0, 0, 0, 0, 0, "")                                                          \
  /* status bar */                                                                                 \
  X(超级按钮EX_版本, superButton, "分组框EX1", 0, 0, 1, 95, 26, "1.5.0.1")                         \
  X(超级按钮EX_云, superButton, "分组框EX1", 0, 95, 1, 125, 26, "连接测试...")                     \
  X(超级按钮EX_云加速, superButton, "分组框EX1", 0, 220, 1, 125, 26, "正在检测...")                \
  X(超级按钮EX_状态, superButton, "分组框EX1", 0, 345, 1, 119, 26, "状态：就绪")                   \
  X(超级按钮EX_分享, superButton, "分组框EX1", 0, 464, 1, 88, 26, "一键分享")                      \
  X(超级按钮EX_在线客服, superButton, "分组框EX1", 0, 552, 1, 88, 26, "在线客服")                  \
  /* page 1: home */                                                                               \
  X(图片框EX1, pictureBox, "选择夹EX_全局", 1, 24, 90, 286, 168, "")                               \
  X(图片框EX11, pictureBox, "选择夹EX_全局", 1, 335, 40, 36, 36, "")                               \
  X(标签EX21, label, "选择夹EX_全局", 1, 323, 26, 292, 72, "星帆一键重装")                         \
  X(图片框EX6, pictureBox, "选择夹EX_全局", 1, 320, 104, 32, 32, "")                               \
  X(标签EX15, label, "选择夹EX_全局", 1, 354, 104, 272, 32, "无需任何技术即可完成整个系统重装操作") \
  X(图片框EX13, pictureBox, "选择夹EX_全局", 1, 320, 144, 32, 32, "")                              \
  X(标签EX1, label, "选择夹EX_全局", 1, 354, 144, 272, 32, "内置WinXP、Win7、Win10系统供用户选择安装") \
  X(图片框EX15, pictureBox, "选择夹EX_全局", 1, 320, 184, 32, 32, "")                              \
  X(标签EX16, label, "选择夹EX_全局", 1, 354, 184, 272, 32,                                        \
    "智能检测当前电脑，分析当前电脑是否适合使用本软件")                                            \
  X(图片框EX14, pictureBox, "选择夹EX_全局", 1, 320, 224, 32, 32, "")                              \
  X(标签EX20, label, "选择夹EX_全局", 1, 354, 224, 272, 32, STARSAIL_MAIN_WINDOW_TEXT_EX20)        \
  X(超级按钮EX_开始重装, superButton, "选择夹EX_全局", 1, 377, 270, 168, 48, "开始重装")           \
  /* page 2: reinstall wizard */                                                                   \
  X(单选框EX_环境检测, radio, "选择夹EX_全局", 2, 172, 15, 16, 26, "", false, true)                \
  X(标签EX4, label, "选择夹EX_全局", 2, 149, 41, 64, 24, "环境检测")                               \
  X(单选框EX_选择系统, radio, "选择夹EX_全局", 2, 299, 15, 16, 26, "")                             \
  X(标签EX2, label, "选择夹EX_全局", 2, 275, 41, 64, 24, "选择系统")                               \
  X(单选框EX_下载文件, radio, "选择夹EX_全局", 2, 417, 15, 16, 26, "")                             \
  X(标签EX5, label, "选择夹EX_全局", 2, 395, 41, 64, 24, "下载文件")                               \
  X(选择夹EX_一键重装, pageControl, "选择夹EX_全局", 2, 0, 65, 640, 279, "检测环境|选择系统|文件下载") \
  /* inner page 1: environment check */                                                            \
  X(标签EX17, label, "选择夹EX_一键重装", 1, 32, 11, 88, 26, "环境检测：")                         \
  X(图片框EX12, pictureBox, "选择夹EX_一键重装", 1, 32, 43, 32, 32, "")                            \
  X(标签EX35, label, "选择夹EX_一键重装", 1, 76, 54, 88, 16, "网络连通状态")                       \
  X(进度条EX_网络检测进度, progressBar, "选择夹EX_一键重装", 1, 160, 54, 174, 16, "")              \
  X(标签EX18, label, "选择夹EX_一键重装", 1, 160, 71, 174, 32, "")                                 \
  X(图片框EX8, pictureBox, "选择夹EX_一键重装", 1, 339, 45, 32, 32, "")                            \
  X(图片框EX5, pictureBox, "选择夹EX_一键重装", 1, 32, 99, 32, 32, "")                             \
  X(标签EX10, label, "选择夹EX_一键重装", 1, 76, 107, 88, 16, "软件兼容性")                        \
  X(进度条EX_软件检测进度, progressBar, "选择夹EX_一键重装", 1, 160, 107, 174, 16, "")             \
  X(标签EX24, label, "选择夹EX_一键重装", 1, 160, 124, 174, 32, "")                                \
  X(图片框EX10, pictureBox, "选择夹EX_一键重装", 1, 339, 100, 32, 32, "")                          \
  X(图片框EX7, pictureBox, "选择夹EX_一键重装", 1, 33, 156, 32, 32, "")                            \
  X(标签EX12, label, "选择夹EX_一键重装", 1, 76, 163, 88, 16, "硬件基础环境")                      \
  X(进度条EX_硬件检测进程, progressBar, "选择夹EX_一键重装", 1, 160, 163, 174, 16, "")             \
  X(标签EX19, label, "选择夹EX_一键重装", 1, 160, 180, 174, 32, "")                                \
  X(图片框EX9, pictureBox, "选择夹EX_一键重装", 1, 339, 155, 32, 32, "")                           \
  X(标签EX33, label, "选择夹EX_一键重装", 1, 386, 11, 88, 26, "系统信息：")                        \
  X(标签EX6, label, "选择夹EX_一键重装", 1, 385, 45, 60, 24, "操作系统")                           \
  X(标签EX_当前系统名称, label, "选择夹EX_一键重装", 1, 448, 45, 184, 24, "")                      \
  X(标签EX7, label, "选择夹EX_一键重装", 1, 385, 69, 60, 24, "系统位数")                           \
  X(标签EX_系统位数, label, "选择夹EX_一键重装", 1, 448, 69, 184, 24, "")                          \
  X(标签EX13, label, "选择夹EX_一键重装", 1, 385, 93, 60, 24, "分区类型")                          \
  X(标签EX_分区形式, label, "选择夹EX_一键重装", 1, 448, 93, 184, 24, "")                          \
  X(标签EX22, label, "选择夹EX_一键重装", 1, 385, 117, 60, 24, "活动分区")                         \
  X(标签EX_活动分区, label, "选择夹EX_一键重装", 1, 448, 117, 184, 24, "")                         \
  X(标签EX36, label, "选择夹EX_一键重装", 1, 385, 141, 60, 24, "启动盘符")                         \
  X(标签EX_系统盘, label, "选择夹EX_一键重装", 1, 448, 139, 184, 24, "")                           \
  X(标签EX37, label, "选择夹EX_一键重装", 1, 385, 164, 60, 24, "硬盘接口")                         \
  X(标签EX_硬盘接口类型, label, "选择夹EX_一键重装", 1, 448, 164, 184, 24, "")                     \
  X(超级按钮EX_环境检测_重新检测, superButton, "选择夹EX_一键重装", 1, 168, 216, 120, 40, "重新检测") \
  X(超级按钮EX_环境检测_下一步, superButton, "选择夹EX_一键重装", 1, 334, 216, 120, 40, "下一步", true) \
  /* inner page 2: system list */                                                                  \
  X(图标列表框EX_系统列表, iconList, "选择夹EX_一键重装", 2, 0, 0, 640, 279, "")                   \
  /* inner page 3: download */                                                                     \
  X(标签EX3, label, "选择夹EX_一键重装", 3, 24, 12, 600, 48, STARSAIL_MAIN_WINDOW_TEXT_EX3)        \
  X(标签EX8, label, "选择夹EX_一键重装", 3, 24, 71, 88, 24, "镜像名：")                            \
  X(标签EX_系统名称, label, "选择夹EX_一键重装", 3, 104, 71, 248, 24, "")                          \
  X(标签EX9, label, "选择夹EX_一键重装", 3, 352, 71, 80, 24, "下载路径：")                         \
  X(标签EX_下载路径, label, "选择夹EX_一键重装", 3, 432, 71, 192, 24, "")                          \
  X(进度条EX_下载进度, progressBar, "选择夹EX_一键重装", 3, 24, 111, 600, 32, "")                  \
  X(标签EX_下载进度, label, "选择夹EX_一键重装", 3, 272, 111, 104, 32, "0.00%")                    \
  X(标签EX11, label, "选择夹EX_一键重装", 3, 24, 152, 72, 31, "文件大小：")                        \
  X(标签EX_文件大小, label, "选择夹EX_一键重装", 3, 85, 152, 80, 31, "0 MB")                       \
  X(标签EX14, label, "选择夹EX_一键重装", 3, 171, 152, 45, 31, "状态：")                           \
  X(标签EX_状态, label, "选择夹EX_一键重装", 3, 216, 152, 96, 31, "停止")                          \
  X(标签EX25, label, "选择夹EX_一键重装", 3, 312, 152, 72, 31, "下载速度：")                       \
  X(标签EX_速度, label, "选择夹EX_一键重装", 3, 381, 152, 88, 31, "0KB/S")                         \
  X(标签EX26, label, "选择夹EX_一键重装", 3, 468, 152, 56, 31, "已下载：")                         \
  X(标签EX_已下载, label, "选择夹EX_一键重装", 3, 520, 152, 96, 31, "0 MB")                        \
  X(按钮EX_暂停下载, button, "选择夹EX_一键重装", 3, 168, 207, 104, 40, "暂停")                    \
  X(按钮EX_取消下载, button, "选择夹EX_一键重装", 3, 368, 207, 104, 40, "取消")                    \
  /* page 3: backup and restore */                                                                 \
  X(超级列表框EX_磁盘分区列表, reportList, "选择夹EX_全局", 3, 9, 9, 320, 182, "")                 \
  X(超级列表框EX_映像搜索列表, reportList, "选择夹EX_全局", 3, 328, 9, 305, 182, "")               \
  X(单选框EX_备份, radio, "选择夹EX_全局", 3, 90, 196, 56, 24, "备份")                             \
  X(单选框EX_还原, radio, "选择夹EX_全局", 3, 148, 196, 48, 24, "还原")                            \
  X(标签EX34, label, "选择夹EX_全局", 3, 195, 196, 80, 24, "备份压缩率")                           \
  X(组合框EX_备份压缩比, comboBox, "选择夹EX_全局", 3, 274, 196, 86, 24, "")                       \
  X(标签EX23, label, "选择夹EX_全局", 3, 360, 196, 80, 24, "启动模块")                             \
  X(组合框EX_引导模块, comboBox, "选择夹EX_全局", 3, 440, 196, 86, 24, "")                         \
  X(标签EX31, label, "选择夹EX_全局", 3, 104, 231, 48, 26, "映像")                                 \
  X(编辑框EX_备份还原映像路径, editBox, "选择夹EX_全局", 3, 152, 231, 288, 26, "")                 \
  X(按钮EX_选择映像, button, "选择夹EX_全局", 3, 440, 231, 56, 26, "...")                          \
  X(按钮EX_执行备份还原, button, "选择夹EX_全局", 3, 176, 265, 280, 48, "执行")                    \
  /* pages 4 and 5: software and tools */                                                          \
  X(图标列表框EX_必备软件, iconList, "选择夹EX_全局", 4, 0, 0, 640, 344, "")                       \
  X(图标列表框EX_小工具, iconList, "选择夹EX_全局", 5, 0, 0, 640, 344, "")
