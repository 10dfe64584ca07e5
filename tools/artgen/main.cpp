// quarnel-artgen OUTPUT_FOLDER [NAME...]: draws the launcher's built-in pictures into
// OUTPUT_FOLDER (normally resources/art), all of them or only the ones named. The drawing is
// deterministic, so running it again gives the same files.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ico_file.h"
#include "pictures.h"

namespace {

using artgen::Canvas;

constexpr int kJpegQuality = 85;

// Binary mode keeps newline bytes from being translated on Windows. If the file can't be opened,
// the stream is already in a failed state, so the write does nothing and the result is false.
bool write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Only the top left piece is drawn; the others are mirrored from it, so the four always match. The
// chain stops at the first failed write and leaves earlier files in place.
bool write_corners(const std::string& folder) {
  const Canvas top_left = artgen::draw_corner();
  return artgen::write_png(folder + "/c_tl.png", top_left) &&
         artgen::write_png(folder + "/c_tr.png", top_left.mirrored(true, false)) &&
         artgen::write_png(folder + "/c_bl.png", top_left.mirrored(false, true)) &&
         artgen::write_png(folder + "/c_br.png", top_left.mirrored(true, true));
}

bool write_banners(const std::string& folder) {
  using artgen::BannerMood;
  const std::pair<const char*, BannerMood> banners[] = {{"news_update", BannerMood::kUpdate},
                                                        {"news_news", BannerMood::kNews},
                                                        {"news_event", BannerMood::kEvent},
                                                        {"news_notice", BannerMood::kNotice}};
  for (const auto& [name, mood] : banners) {
    // The names in the table become file names, so changing one changes the output path.
    if (!artgen::write_jpg(folder + "/" + name + ".jpg", artgen::draw_banner(mood), kJpegQuality)) {
      return false;
    }
  }
  return true;
}

// The window icon as raw RGBA rows, a PNG of the same for review, and the Windows icon file.
bool write_icons(const std::string& folder) {
  const Canvas icon = artgen::draw_icon(128);
  if (!write_bytes(folder + "/window_icon.rgba", icon.rgba8()) ||
      !artgen::write_png(folder + "/window_icon.png", icon)) {
    return false;
  }
  std::vector<artgen::IconImage> images;
  // Each size is drawn afresh, not scaled down from a large one, because draw_icon leaves out fine
  // detail below 40 pixels and keeps thin lines visible. Sizes 64 and 256 are stored as PNG, the
  // others as bitmaps.
  for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
    images.push_back({artgen::draw_icon(size), size == 64 || size == 256});
  }
  return write_bytes(folder + "/quarnel.ico", artgen::ico_file(images));
}

// `name` is what the user types to select the job and what is printed once it is done; `write`
// gets the output folder and returns false on failure.
struct Job {
  const char* name;
  std::function<bool(const std::string&)> write;
};

// Jobs run in this order. A new one also belongs in the usage text in main, which lists the names
// by hand.
std::vector<Job> jobs() {
  return {
      {"hero",
       [](const std::string& f) {
         return artgen::write_jpg(f + "/hero.jpg", artgen::draw_hero(), kJpegQuality);
       }},
      {"logo",
       [](const std::string& f) {
         return artgen::write_png(f + "/logo.png", artgen::draw_logo());
       }},
      {"corners", write_corners},
      {"crest",
       [](const std::string& f) {
         return artgen::write_png(f + "/crest.png", artgen::draw_crest());
       }},
      {"btn",
       [](const std::string& f) {
         return artgen::write_png(f + "/btn.png", artgen::draw_button_frame());
       }},
      {"banners", write_banners},
      {"icons", write_icons},
  };
}

bool wanted(const char* name, int argc, char** argv) {
  // With only the folder given, every job is wanted.
  if (argc <= 2) return true;
  for (int i = 2; i < argc; ++i) {
    // The std::string makes this compare text; two plain char pointers would compare addresses.
    if (std::string(argv[i]) == name) return true;
  }
  return false;
}

}  // namespace

// Returns 2 for a missing folder argument, 1 as soon as one job fails, without trying the rest,
// and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(
        stderr,
        "usage: quarnel-artgen OUTPUT_FOLDER [hero|logo|corners|crest|btn|banners|icons]...\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (const Job& job : jobs()) {
    if (!wanted(job.name, argc, argv)) continue;
    if (!job.write(folder)) {
      std::fprintf(stderr, "quarnel-artgen: could not write %s into %s\n", job.name,
                   folder.c_str());
      return 1;
    }
    std::printf("%s\n", job.name);
  }
  return 0;
}
