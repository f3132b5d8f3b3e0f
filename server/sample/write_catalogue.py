#!/usr/bin/env python3
"""Writes the sample catalogue into root/: the lists, the update files and the share link under
Daruze/starsail/ in code page 936 (converted with iconv), and the small web pages the links and
the program's built-in web addresses point at.
  python3 server/sample/write_catalogue.py

A list is one line without any line break: records joined by "||", the 8 fields of a record
joined by "|": picture URL, name, description, details, rating caption, rating picture URL,
button caption, and the key (systems) or the link (software, tools). A line break would become
part of the next record's picture URL or of the last record's key.
"""

import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "root")
CATALOGUE = os.path.join(ROOT, "Daruze", "starsail")

# The server's default address; the catalogue names its pictures and pages by full URL.
BASE = "http://127.0.0.1:8080"
PICS = BASE + "/Daruze/starsail/pics/"

SYSTEMS = [
    ("winxp.png", "Windows XP SP3 专业版 32位",
     "经典稳定，适合老电脑和工控机；集成 SATA/AHCI 驱动，装好即用。",
     "大小：1.00 MB（示例镜像）　更新：2024-03-18", "推荐指数：", "stars4.png", "立即安装", "winxp-sp3"),
    ("win7.png", "Windows 7 旗舰版 64位",
     "纯净安装，集成常用运行库与最新安全补丁，适合大多数电脑。",
     "大小：2.00 MB（示例镜像）　更新：2024-04-02", "推荐指数：", "stars5.png", "立即安装", "win7-x64"),
    ("win10.png", "Windows 10 LTSC 企业版 64位",
     "长期服务通道版本，精简无商店，稳定省资源；内置東亞字體。",
     "大小：4.00 MB（示例镜像）　更新：2024-05-20", "推荐指数：", "stars4.png", "立即安装", "win10-ltsc-x64"),
]

SOFTWARE = [
    ("7zip.png", "7-Zip 解压缩", "免费开源的压缩软件，支持 7z、ZIP、RAR 等常见格式。",
     "类别：压缩解压　授权：免费开源", "推荐指数：", "stars5.png", "官网下载", "https://www.7-zip.org/"),
    ("notepadpp.png", "Notepad++ 文本编辑器", "轻巧的代码与文本编辑器，支持语法高亮和多标签页。",
     "类别：文本编辑　授权：免费开源", "推荐指数：", "stars4.png", "官网下载", "https://notepad-plus-plus.org/"),
    ("vlc.png", "VLC 媒体播放器", "几乎能播放所有音视频格式，无需另装解码器。",
     "类别：影音播放　授权：免费开源", "推荐指数：", "stars4.png", "官网下载", "https://www.videolan.org/vlc/"),
]

TOOLS = [
    ("cpuz.png", "CPU-Z 硬件信息", "查看处理器、主板、内存和显卡的详细参数。",
     "类别：硬件检测　授权：免费", "推荐指数：", "stars5.png", "官网下载",
     "https://www.cpuid.com/softwares/cpu-z.html"),
    ("diskinfo.png", "CrystalDiskInfo 硬盘检测", "读取硬盘 S.M.A.R.T. 信息，显示温度、通电时间和健康状态。",
     "类别：硬盘检测　授权：免费开源", "推荐指数：", "stars4.png", "官网下载",
     "https://crystalmark.info/en/software/crystaldiskinfo/"),
    ("everything.png", "Everything 文件搜索", "按文件名瞬间找到电脑上的文件；界面支持繁體中文與觸控操作。",
     "类别：文件搜索　授权：免费", "推荐指数：", "stars5.png", "官网下载", "https://www.voidtools.com/"),
]

CHANGE_LOG = "\r\n".join([
    "星帆一键重装系统 1.5.0.1 更新内容：",
    "1. 下载改为多连接分段下载，支持断点续传，下载完成后校验文件大小。",
    "2. 系统列表、必备软件和小工具改为从服务器在线获取。",
    "3. 修正部分电脑上检测不到系统盘的问题。",
])

PAGES = {
    "index.html": ("星帆一键重装系统", "官方网站（示例）。当前版本 1.5.0.1。"),
    "guide.html": ("使用教程", "选择系统，下载完成后确认安装，电脑会自动重启并完成重装。"),
    "feedback.html": ("问题反馈", "示例页面：在这里提交遇到的问题。"),
    "support.html": ("在线客服", "示例页面：在这里联系客服。"),
    "download.html": ("下载新版", "示例页面：最新版本 1.5.0.1 的下载地址。"),
    "share.html": ("分享给朋友", "示例页面：把星帆一键重装系统分享给朋友。"),
}


def cp936(text):
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP936"], input=text.encode("utf-8"),
                          capture_output=True, check=True).stdout


def catalogue_text(records):
    for record in records:
        assert len(record) == 8 and all(field for field in record)
        assert not any(c in field for field in record for c in "|\r\n")
    return "||".join("|".join((PICS + r[0],) + r[1:5] + (PICS + r[5],) + r[6:]) for r in records)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def page(title, text):
    return ('<!DOCTYPE html>\n<html lang="zh-CN"><head><meta charset="utf-8"><title>%s</title></head>\n'
            '<body><h1>%s</h1><p>%s</p></body></html>\n' % (title, title, text)).encode("utf-8")


def main():
    files = {
        "systemlist.txt": catalogue_text(SYSTEMS),
        "bibei.txt": catalogue_text(SOFTWARE),
        "tools.txt": catalogue_text(TOOLS),
        "updata.ini": "1.5.0.1",
        "updatalog.txt": CHANGE_LOG,
        "updataurl.txt": BASE + "/download.html",
        "share.txt": BASE + "/share.html",
    }
    for name, text in files.items():
        write(os.path.join(CATALOGUE, name), cp936(text))
    for name, (title, text) in PAGES.items():
        write(os.path.join(ROOT, name), page(title, text))


if __name__ == "__main__":
    main()
