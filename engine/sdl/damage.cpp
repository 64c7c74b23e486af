#include "damage.h"

#include <algorithm>
#include <utility>

namespace sdl {

Rect Rect::cut(const Rect& o) const {
    return Rect{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Rect Rect::joined(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return Rect{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

std::vector<Rect> damageBetween(const std::vector<Drawn>& before, const std::vector<Drawn>& after) {
    // Each thing drawn now is matched with one drawn before under the same key (the first not
    // yet taken). Unmatched ones, on either side, are damage. So is a matched one that now comes
    // before one it used to come after: where the two overlap, their order decided the pixel.
    // What was drawn before is sorted by key, then by place; `used` counts, at the first of each
    // key's run, how many of the run are taken. (At every frame: a few arrays, not a map with a
    // list for each key.)
    std::vector<std::pair<uint64_t, int>> byKey(before.size());
    for (size_t k = 0; k < before.size(); ++k) byKey[k] = {before[k].key, static_cast<int>(k)};
    std::sort(byKey.begin(), byKey.end());
    std::vector<int> used(byKey.size(), 0);
    std::vector<char> taken(before.size(), 0);
    std::vector<Rect> out;
    int latest = -1;
    for (const Drawn& d : after) {
        auto run = std::lower_bound(byKey.begin(), byKey.end(), std::pair<uint64_t, int>{d.key, -1});
        const size_t first = static_cast<size_t>(run - byKey.begin());
        const size_t at = first + static_cast<size_t>(first < used.size() ? used[first] : 0);
        if (at >= byKey.size() || byKey[at].first != d.key) {
            out.push_back(d.r);
            continue;
        }
        ++used[first];
        int k = byKey[at].second;
        taken[static_cast<size_t>(k)] = 1;
        if (k < latest)
            out.push_back(d.r);
        else
            latest = k;
    }
    for (size_t k = 0; k < before.size(); ++k)
        if (!taken[k]) out.push_back(before[k].r);
    return disjoint(std::move(out));
}

std::vector<Rect> disjoint(std::vector<Rect> rects, size_t most) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const Rect& r) { return r.empty(); }), rects.end());
    // Joining two overlapping rectangles may make the joint one overlap a third: passes go on
    // until none overlap. Past `most`, the pair whose joint rectangle adds least is joined.
    for (;;) {
        bool changed = true;
        while (changed) {
            changed = false;
            std::vector<Rect> out;
            out.reserve(rects.size());
            for (const Rect& r : rects) {
                auto o = std::find_if(out.begin(), out.end(), [&](const Rect& q) { return q.overlaps(r); });
                if (o == out.end()) {
                    out.push_back(r);
                } else {
                    *o = o->joined(r);
                    changed = true;
                }
            }
            rects.swap(out);
        }
        // Two that meet along a whole side are one rectangle, exactly (strips of a band of rows).
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size() && !merged; ++i)
                for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                    const Rect &a = rects[i], &b = rects[j];
                    const bool above = a.x0 == b.x0 && a.x1 == b.x1 && (a.y1 == b.y0 || b.y1 == a.y0);
                    const bool beside = a.y0 == b.y0 && a.y1 == b.y1 && (a.x1 == b.x0 || b.x1 == a.x0);
                    if (!above && !beside) continue;
                    rects[i] = a.joined(b);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                }
        }
        if (rects.size() <= most) return rects;
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                long extra = rects[i].joined(rects[j]).area() - rects[i].area() - rects[j].area();
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        rects[bi] = rects[bi].joined(rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
}

std::vector<Rect> frameDamage(const std::vector<Drawn>& before, const std::vector<Drawn>& after, bool& whole, int w, int h) {
    if (!whole) {
        std::vector<Rect> damage = damageBetween(before, after);
        long area = 0;
        for (auto& r : damage) area += r.area();
        if (area * 10 <= static_cast<long>(w) * h * 9) return damage;
        whole = true;
    }
    return {Rect{0, 0, w, h}};
}

}  // namespace sdl
