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

namespace {

// `rects` less what `hole` covers: each one it overlaps is cut into up to four around it.
void cutOut(std::vector<Rect>& rects, const Rect& hole) {
    for (size_t k = 0; k < rects.size();) {
        const Rect r = rects[k];
        if (!r.overlaps(hole)) {
            ++k;
            continue;
        }
        rects[k] = rects.back();
        rects.pop_back();
        const Rect c = r.cut(hole);
        const Rect around[] = {{r.x0, r.y0, r.x1, c.y0}, {r.x0, c.y1, r.x1, r.y1}, {r.x0, c.y0, c.x0, c.y1}, {c.x1, c.y0, r.x1, c.y1}};
        for (const Rect& a : around)
            if (!a.empty()) rects.push_back(a);
    }
}

}  // namespace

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
    // Each change: its rectangle, and where it lies in the frame it is drawn in.
    struct Change {
        Rect r;
        bool now;  // drawn in `after` (else only in `before`)
        int at;
    };
    std::vector<Change> changes;
    // Where each thing of `after` was drawn before, when it stayed as it was and in its order.
    std::vector<int> was(after.size(), -1);
    int latest = -1;
    for (size_t n = 0; n < after.size(); ++n) {
        const Drawn& d = after[n];
        auto run = std::lower_bound(byKey.begin(), byKey.end(), std::pair<uint64_t, int>{d.key, -1});
        const size_t first = static_cast<size_t>(run - byKey.begin());
        const size_t at = first + static_cast<size_t>(first < used.size() ? used[first] : 0);
        if (at >= byKey.size() || byKey[at].first != d.key) {
            changes.push_back({d.r, true, static_cast<int>(n)});
            continue;
        }
        ++used[first];
        int k = byKey[at].second;
        taken[static_cast<size_t>(k)] = 1;
        if (k < latest) {
            changes.push_back({d.r, true, static_cast<int>(n)});
        } else {
            latest = k;
            was[n] = k;
        }
    }
    for (size_t k = 0; k < before.size(); ++k)
        if (!taken[k]) changes.push_back({before[k].r, false, static_cast<int>(k)});

    // What a change lies under is not damage where the core of something above it in both
    // frames, the same and in its order, covers it: those pixels are that thing's and what is
    // above it, in both. Everything that came in order before a thing kept its order with it, and
    // anything above it that changed is a change of its own.
    constexpr long kLeastCore = 4096;  // pixels: a smaller hole is not worth the pieces around it
    std::vector<Rect> out;
    for (const Change& c : changes) {
        std::vector<Rect> left{c.r};
        for (size_t n = 0; n < after.size() && !left.empty(); ++n) {
            if (was[n] < 0 || after[n].core.area() < kLeastCore || !after[n].core.overlaps(c.r)) continue;
            if (c.now ? static_cast<int>(n) > c.at : was[n] > c.at) cutOut(left, after[n].core);
        }
        out.insert(out.end(), left.begin(), left.end());
    }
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
