/*
 * Pointer events only edit a list of records, and latch() turns that list into the frame's
 * touches. Several moves between latches collapse into one delta, measured from the position at
 * the previous latch. A record outlives its end until the latch after the one that showed it.
 */
#include "input/TouchTracker.h"

#include <algorithm>

namespace dl {

TouchTracker::Pointer* TouchTracker::find_live(std::int64_t id) {
    for (auto& p : pointers_) {
        // Ended records are skipped, so an id reused before its old record is dropped starts a new
        // one.
        if (p.id == id && !p.ended) return &p;
    }
    return nullptr;
}

void TouchTracker::down(std::int64_t id, Vec2 position) {
    // A second down for a finger already on the screen (a lost up) just moves it.
    if (Pointer* p = find_live(id)) {
        p->position = position;
        return;
    }
    Pointer p;
    p.id = id;
    p.position = p.frame_start = position;
    p.began = true;
    pointers_.push_back(p);
}

void TouchTracker::move(std::int64_t id, Vec2 position) {
    if (Pointer* p = find_live(id)) p->position = position;
}

void TouchTracker::up(std::int64_t id, Vec2 position) {
    if (Pointer* p = find_live(id)) {
        p->position = position;
        p->ended = true;
    }
}

void TouchTracker::cancel(std::int64_t id) {
    if (Pointer* p = find_live(id)) {
        p->ended = true;
        p->canceled = true;
    }
}

void TouchTracker::cancel_all() {
    for (auto& p : pointers_) {
        if (!p.ended) {
            p.ended = true;
            p.canceled = true;
        }
    }
}

void TouchTracker::latch() {
    std::erase_if(pointers_, [](const Pointer& p) { return p.end_reported; });
    touches_.clear();
    for (auto& p : pointers_) {
        Touch t;
        t.id = p.id;
        t.position = p.position;
        t.delta = p.position - p.frame_start;
        // Began wins over movement and end: down at (10, 10) then a move to (14, 10) before the
        // latch gives Began with delta (4, 0).
        if (p.began) {
            t.phase = TouchPhase::Began;
            p.began = false;
        } else if (p.ended) {
            t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            p.end_reported = true;
        } else {
            t.phase = t.delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        p.frame_start = p.position;
        touches_.push_back(t);
    }
}

}  // namespace dl
