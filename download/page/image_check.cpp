// The one way an image reaches the reinstall, and the one way it is refused. A file that was
// already in the folder must have the size the server announces; an image the server publishes
// a digest for must match it; an image whose digest cannot be read is never installed.
#include <optional>

#include "download/download_formats.h"
#include "download/engine_binding.h"
#include "download/image_digest.h"
#include "download/page/download_page.h"
#include "download/page/download_session.h"
#include "platform/files.h"
#include "platform/kit/message_box.h"
#include "platform/kit/ui_thread.h"
#include "platform/log.h"
#include "platform/threads.h"
#include "state/app_state.h"

namespace starsail {
namespace {

constexpr std::string_view uncheckedNote = "注意：服务器没有提供校验值，此镜像未经校验。";

// The image passed every check there is for it.
void imagePassed(ImageOrigin origin, bool verified) {
  DownloadPage& page = downloadPage();
  page.status.setCaption(verified ? "校验通过" : "未校验");
  if (origin == ImageOrigin::alreadyThere && !offerExistingImage()) {
    beginDownloadTask();
    return;
  }
  handOverImage(verified ? std::string_view() : uncheckedNote);
}

void applyVerification(int generation, ImageOrigin origin, const std::string& path, const std::string& expected,
                       const std::optional<std::string>& actual) {
  DownloadSession& session = downloadSession();
  if (generation != session.generation || path != session.imagePath) return;
  if (!actual) {
    refuseImage({"校验失败", "无法读取镜像文件进行校验，文件可能正被占用或已损坏。",
                 "sha256 check of " + path + " could not read the file", ImageRetry::downloadAgain});
    return;
  }
  if (*actual != expected) {
    refuseImage({"校验失败", "镜像文件校验失败，文件可能已损坏，不能用于安装系统。",
                 "sha256 of " + path + " is " + *actual + ", the server publishes " + expected,
                 ImageRetry::downloadAgain});
    return;
  }
  logLine("sha256 of " + path + " matches " + expected);
  imagePassed(origin, true);
}

// Hashes the image off the user-interface thread, the bar showing how far the check has come.
// A download the engine has hashed while it ran needs no second reading.
void verifyDigest(ImageOrigin origin) {
  DownloadSession& session = downloadSession();
  DownloadPage& page = downloadPage();
  if (origin == ImageOrigin::downloaded) {
    if (const std::optional<std::string> hashed = xldl::taskSha256(appState().currentTaskId)) {
      logLine("sha256 of " + session.imagePath + " computed while it downloaded: " + *hashed);
      applyVerification(session.generation, origin, session.imagePath, session.resolution.digest.digest, hashed);
      return;
    }
  }
  page.status.setCaption("正在校验");
  // The bar and the percentage show how far the check has come, not the download.
  page.bar.setValue(0);
  page.percent.setCaption(percentText(0));
  const int generation = session.generation;
  const std::string path = session.imagePath;
  const std::string expected = session.resolution.digest.digest;
  logLine("sha256 check of " + path + " started");
  startThread([generation, origin, path, expected] {
    int shown = 0;
    const std::optional<std::string> actual = fileSha256Hex(path, [&](std::uint64_t done, std::uint64_t total) {
      const double fraction = total ? double(done) / double(total) : 1.0;
      const int hundredths = int(fraction * 10000);
      if (hundredths == shown) return;
      shown = hundredths;
      downloadPage().bar.setValue(hundredths / 100);
      downloadPage().percent.setCaption(percentText(float(fraction)));
    });
    kit::runOnUiThread([&] { applyVerification(generation, origin, path, expected, actual); });
  });
}

// A file found in the folder is whole only when it has the announced size; without an
// announced size only a published digest can tell.
std::optional<ImageRefusal> sizeProblem(const DownloadSession& session) {
  const std::optional<std::uint64_t> size = fileSize(session.imagePath);
  const std::optional<std::uint64_t>& announced = session.resolution.size;
  const bool digest = session.resolution.digest.kind == PublishedDigest::Kind::digest;
  if (size && announced && *size == *announced) return std::nullopt;
  if (size && !announced && digest) return std::nullopt;
  const std::string found = size ? std::to_string(*size) + " bytes" : "no regular file";
  if (size && announced) {
    return ImageRefusal{"文件不完整",
                        "下载目录中的镜像文件不完整（" + megabytesText(std::int64_t(*size)) + "，应为 " + megabytesText(std::int64_t(*announced)) +
                            "），不能用于安装系统。",
                        "existing image " + session.imagePath + " has " + found + ", the server announces " +
                            std::to_string(*announced),
                        ImageRetry::downloadAgain};
  }
  return ImageRefusal{"大小未知", "服务器没有告知镜像文件的大小，无法确认下载目录中的文件是否完整。",
                      "existing image " + session.imagePath + " has " + found +
                          "; the server announces no size and publishes no digest",
                      ImageRetry::downloadAgain};
}

}  // namespace

void checkImage(ImageOrigin origin) {
  DownloadSession& session = downloadSession();
  // Decided once per download: later ticks of the timer find it handed over.
  session.handedOver = true;
  const PublishedDigest& digest = session.resolution.digest;
  logLine("image " + session.imagePath + " checked before the reinstall; the digest read: " + digest.reading);
  if (digest.kind == PublishedDigest::Kind::unreadable) {
    refuseImage(unreadableDigestRefusal(digest));
    return;
  }
  if (origin == ImageOrigin::alreadyThere) {
    if (const std::optional<ImageRefusal> problem = sizeProblem(session)) {
      refuseImage(*problem);
      return;
    }
  }
  if (digest.kind == PublishedDigest::Kind::digest) verifyDigest(origin);
  else imagePassed(origin, false);
}

ImageRefusal unreadableDigestRefusal(const PublishedDigest& digest) {
  return {"校验值无效", "服务器提供的校验值无法识别，无法确认镜像是否完好，不能用于安装系统。",
          "the image's digest cannot be read (" + digest.reading + ")", ImageRetry::askServerAgain};
}

void refuseImage(const ImageRefusal& refusal) {
  DownloadSession& session = downloadSession();
  session.handedOver = true;
  showDownloadStopped();
  downloadPage().status.setCaption(refusal.status);
  logLine("image refused for the reinstall: " + refusal.logText);
  kit::MessageBoxRequest again;
  again.title = "温馨提示";
  again.text = refusal.reason + "\r\n是否重新下载？";
  again.buttons = {"重新下载", "取消"};
  if (kit::messageBox(again) != 1) return;
  if (refusal.retry == ImageRetry::downloadAgain) {
    beginDownloadTask();
  } else {
    appState().selectedSystem = session.catalogueKey;
    startImageDownload();
  }
}

}  // namespace starsail
