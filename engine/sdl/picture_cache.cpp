/*
 * Finds a picture's file by a hash of its SVG and its size, and turns it back into a surface, or
 * packs a surface into such a file. Reading checks the header field by field against what was
 * asked before it allocates anything from the sizes in it, and a failure at any step gives
 * nothing. Writing goes to a part file that is renamed once whole, and then trims the directory.
 * The two halves meet in the header's layout and in the files' modification times, which a
 * successful read renews and the trimming sorts by.
 */
#include "picture_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

namespace sdl {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'O', 'R', 'W', 'P', 'I', 'C', '1', '\n'};

// What a file begins with; the compressed pixels follow, rows of the inked part one after another.
struct Header {
    // The struct goes to disk as it lies in memory, 72 bytes with no padding, so a change to its
    // fields needs another magic, or files already kept would be misread.
    char magic[8];
    uint64_t svgBytes, svgHash, svgHash2;  // the SVG it was rasterised from (the name holds one hash)
    uint32_t W, H;                         // the whole rasterisation
    int32_t inkX, inkY, inkW, inkH;        // the part kept
    uint32_t format;                       // SDL's pixel format of the pixels
    uint32_t opaque;
    uint64_t packedBytes;
};

// FNV-1a: xor the byte in, then multiply, wrapping at 64 bits. The start value is a parameter so
// that one loop gives two different hashes.
uint64_t fnv(const std::string& s, uint64_t h) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
    return h;
}
uint64_t hashOf(const std::string& s) { return fnv(s, 0xCBF29CE484222325ull); }
uint64_t hash2Of(const std::string& s) { return fnv(s, 0x84222325CBF29CE4ull); }

// The name is 16 hex digits and the size, ending for example in "-1920x1080.pic"; at its longest
// it is 44 characters, well within the buffer.
std::string fileOf(const std::string& dir, const std::string& svg, int W, int H) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.pic", static_cast<unsigned long long>(hashOf(svg)), W, H);
    return dir + "/" + name;
}

// Past `most` bytes in all, the files least recently used go; so do pieces that a run stopped in
// the middle of writing left behind (an hour old: no writer takes that long).
void trim(const std::string& dir, uint64_t most) {
    std::error_code ec;
    std::vector<std::tuple<fs::file_time_type, uint64_t, fs::path>> files;
    uint64_t total = 0;
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        auto when = fs::last_write_time(p, ec);
        // The increment sets `ec` anew, so a file that vanished meanwhile is skipped without
        // ending the loop.
        if (ec) continue;
        if (p.filename().string().find(".part-") != std::string::npos) {
            if (when < hourAgo) fs::remove(p, ec);
            continue;
        }
        if (p.extension() != ".pic") continue;
        uint64_t size = fs::file_size(p, ec);
        if (ec) continue;
        files.emplace_back(when, size, p);
        total += size;
    }
    if (total <= most) return;
    // Tuples compare by time first, so the oldest come first. With three files of 100 MiB and a
    // limit of 256, the first goes and the loop stops at 200.
    std::sort(files.begin(), files.end());
    for (auto& [when, size, p] : files) {
        if (total <= most) break;
        if (fs::remove(p, ec)) total -= size;
    }
}

}  // namespace

std::optional<CachedPicture> readCachedPicture(const std::string& dir, const std::string& svg, int W, int H) {
    if (dir.empty() || W <= 0 || H <= 0) return std::nullopt;
    const std::string path = fileOf(dir, svg, W, H);
    std::ifstream in(path, std::ios::binary);
    Header h{};
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.svgBytes != svg.size() || h.svgHash != hashOf(svg) ||
        h.svgHash2 != hash2Of(svg) || h.W != static_cast<uint32_t>(W) || h.H != static_cast<uint32_t>(H))
        return std::nullopt;
    // The ink must lie inside the picture: at W = 100 and inkW = 30, inkX may be at most 70.
    // Subtracting on the right keeps a huge inkX from overflowing a sum.
    if (h.inkW <= 0 || h.inkH <= 0 || h.inkX < 0 || h.inkY < 0 || h.inkX > W - h.inkW || h.inkY > H - h.inkH) return std::nullopt;
    if (SDL_ISPIXELFORMAT_FOURCC(h.format) || SDL_BYTESPERPIXEL(h.format) != 4 || SDL_BITSPERPIXEL(h.format) != 32)
        return std::nullopt;
    const size_t raw = static_cast<size_t>(h.inkW) * h.inkH * 4;
    // Bounds the allocation below: a damaged length cannot ask for more than zstd could ever need
    // for this many pixels.
    if (h.packedBytes == 0 || h.packedBytes > ZSTD_compressBound(raw)) return std::nullopt;
    std::vector<char> packed(h.packedBytes);
    // The file must end exactly where the pixels do; one cut short or with bytes left over is
    // refused.
    if (!in.read(packed.data(), static_cast<std::streamsize>(packed.size())) || in.peek() != std::ifstream::traits_type::eof())
        return std::nullopt;
    if (ZSTD_getFrameContentSize(packed.data(), packed.size()) != raw) return std::nullopt;
    // The pixels are decompressed into memory that is not cleared first (SDL clears what it
    // allocates itself) and that the compositor can take as the picture's own, without a copy.
    auto memory = std::make_shared<Pixels>(raw / 4);
    // This also verifies the frame's checksum, so altered pixels come back as an error.
    size_t got = ZSTD_decompress(memory->data(), raw, packed.data(), packed.size());
    SDL_Surface* s = ZSTD_isError(got) || got != raw
                         ? nullptr
                         : SDL_CreateRGBSurfaceWithFormatFrom(memory->data(), h.inkW, h.inkH, 32, h.inkW * 4, h.format);
    if (!s) return std::nullopt;
    utimensat(AT_FDCWD, path.c_str(), nullptr, 0);  // used now: the last to go
    return CachedPicture{s, SDL_Rect{h.inkX, h.inkY, h.inkW, h.inkH}, h.opaque != 0, std::move(memory)};
}

void writeCachedPicture(const std::string& dir, const std::string& svg, int W, int H, SDL_Surface* inked, const SDL_Rect& ink,
                        bool opaque, uint64_t mostBytes) {
    if (dir.empty() || !inked || inked->format->BytesPerPixel != 4 || inked->w != ink.w || inked->h != ink.h) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return;
    const size_t row = static_cast<size_t>(inked->w) * 4;
    std::vector<char> raw(row * inked->h);
    if (SDL_LockSurface(inked) != 0) return;
    // Rows are copied without the padding the pitch may add, because the reader takes a pitch of
    // exactly inkW * 4.
    for (int y = 0; y < inked->h; ++y) std::memcpy(raw.data() + y * row, static_cast<const char*>(inked->pixels) + y * inked->pitch, row);
    SDL_UnlockSurface(inked);

    std::vector<char> packed(ZSTD_compressBound(raw.size()));
    ZSTD_CCtx* cx = ZSTD_createCCtx();
    if (!cx) return;
    ZSTD_CCtx_setParameter(cx, ZSTD_c_compressionLevel, 1);  // fast: flat vector art packs well anyway
    ZSTD_CCtx_setParameter(cx, ZSTD_c_checksumFlag, 1);
    size_t n = ZSTD_compress2(cx, packed.data(), packed.size(), raw.data(), raw.size());
    ZSTD_freeCCtx(cx);
    if (ZSTD_isError(n)) return;

    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.svgBytes = svg.size(), h.svgHash = hashOf(svg), h.svgHash2 = hash2Of(svg);
    h.W = static_cast<uint32_t>(W), h.H = static_cast<uint32_t>(H);
    h.inkX = ink.x, h.inkY = ink.y, h.inkW = ink.w, h.inkH = ink.h;
    h.format = inked->format->format;
    h.opaque = opaque ? 1 : 0;
    h.packedBytes = n;

    const std::string path = fileOf(dir, svg, W, H);
    // Process and thread in the name keep two writers of the same picture out of each other's part
    // file. It lies in the same directory so that the rename stays within one file system.
    const std::string part = path + ".part-" + std::to_string(::getpid()) + "-" +
                             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(packed.data(), static_cast<std::streamsize>(n));
        // Earlier write errors stay set in the stream, so this one test after the flush covers
        // both writes too.
        if (!out.flush()) {
            out.close();
            fs::remove(part, ec);
            return;
        }
    }
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return;
    }
    trim(dir, mostBytes);
}

}  // namespace sdl
