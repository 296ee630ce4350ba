// Walks in pre-order (an item before its daughters, daughters in order), bounded by a root item.
//
// A walk reads the links afresh on every call, so callers may add daughters between calls. A forward
// step climbs only over items whose subtrees are finished, which makes a whole walk linear; a backward
// step descends only into the subtree it enters. Neither recurses, whatever the depth.
#include "tree_internal.h"

namespace utils::tree {

namespace {

// The ancestor of item at the given depth (not above item's own depth), in logarithmic steps.
Item* ancestorAt(Item* item, uint32_t depth) {
    while (item->depth > depth) item = item->jump->depth >= depth ? item->jump : item->parent;
    return item;
}

bool strictlyBelow(Item* item, Item* root) {
    if (item->tree != root->tree || item->depth <= root->depth) return false;
    return root->depth == 0 || ancestorAt(item, root->depth) == root;
}

// strictlyBelow for a start other than the root. Only a tree's own root has depth 0, so under it the
// tree alone decides, which is how the stages mostly walk.
inline bool belowOtherThan(Item* item, Item* root) {
    return root->depth == 0 ? item->tree == root->tree : strictlyBelow(item, root);
}

// What a walk looks for. Stored tags equal to a tag name are that name's static text (see assign),
// so a tag-name query needs only a pointer comparison, and its kind bit tells which subtrees hold one.
struct TagQuery {
    const char16_t* tag;
    KindBits kind;  // 0: every item matches and no subtree is passed over
    bool byPointer;

    explicit TagQuery(const char16_t* wanted) : tag(wanted), kind(0), byPointer(false) {
        if (wanted == nullptr) return;
        kind = kindOf(wanted);
        if (kind != kKindOther) {
            byPointer = true;
            return;
        }
        if (const char16_t* named = canonicalTag(wanted, wideLength(wanted))) {
            tag = named;
            kind = kindOf(named);
            byPointer = true;
        }
    }

    bool matches(const Item* item) const {
        if (tag == nullptr) return true;
        if (item->tag == tag) return true;
        return !byPointer && item->tag != nullptr && wideEqual(item->tag, tag);
    }

    // Whether anything below the item can match.
    bool inside(const Item* item) const { return kind == 0 || (item->below & kind) != 0; }
};

// The forward step to the next item that can matter: into the daughters when they can hold a match,
// else on to the next sister of the item or of its nearest ancestor that has one. Null past the root.
inline Item* stepForward(Item* cur, Item* root, const TagQuery& query) {
    if (cur->first != nullptr && query.inside(cur)) return cur->first;
    while (cur->next == nullptr) {
        if (cur == root) return nullptr;
        cur = cur->parent;
    }
    return cur == root ? nullptr : cur->next;
}

// A walk for a tag name: pointer comparisons only.
Item* nextByPointer(Item* cur, Item* root, const char16_t* tag, KindBits kind) {
    for (;;) {
        if (cur->first != nullptr && (cur->below & kind) != 0) {
            cur = cur->first;
        } else {
            while (cur->next == nullptr) {
                if (cur == root) return nullptr;
                cur = cur->parent;
            }
            if (cur == root) return nullptr;
            cur = cur->next;
        }
        if (cur->tag == tag) return cur;
    }
}

// The backward walk for a tag name: pointer comparisons only.
Item* prevByPointer(Item* cur, Item* root, const char16_t* tag, KindBits kind) {
    for (;;) {
        if (cur->prev != nullptr) {
            cur = cur->prev;
            while (cur->last != nullptr && (cur->below & kind) != 0) cur = cur->last;
        } else {
            cur = cur->parent;
            if (cur == root) return nullptr;
        }
        if (cur->tag == tag) return cur;
    }
}

}  // namespace

// Every other backward query, as nextTagGeneral is for the forward ones.
Item* prevTagGeneral(Item* start, Item* root, const char16_t* tag) {
    if (start == nullptr) return nullptr;
    if (root == nullptr) root = &start->tree->root;
    if (start == root || !strictlyBelow(start, root)) return nullptr;
    const TagQuery query(tag);
    if (!query.inside(root)) return nullptr;
    Item* cur = start;
    for (;;) {
        if (cur->prev != nullptr) {
            cur = cur->prev;
            while (cur->last != nullptr && query.inside(cur)) cur = cur->last;
        } else {
            cur = cur->parent;
            if (cur == root) return nullptr;
        }
        if (query.matches(cur)) return cur;
    }
}

// Every other query: a null start or root, a null tag, a tag given as a text of the caller's.
Item* nextTagGeneral(Item* start, Item* root, int /*flag*/, const char16_t* tag) {
    if (start == nullptr) return nullptr;
    if (root == nullptr) root = &start->tree->root;
    if (start != root && !strictlyBelow(start, root)) return nullptr;
    const TagQuery query(tag);
    if (!query.inside(root)) return nullptr;
    if (query.byPointer) return nextByPointer(start, root, query.tag, query.kind);
    for (Item* cur = stepForward(start, root, query); cur != nullptr; cur = stepForward(cur, root, query))
        if (query.matches(cur)) return cur;
    return nullptr;
}

}  // namespace utils::tree

using utils::tree::TagQuery;

extern "C" {

// A null root bounds the walk by the whole tree that holds start. A null tag matches every item. The
// flag is not used: callers pass 1 and any other value walks the same way.
Item* utt_walk_next_tag(Item* start, Item* root, int flag, const char16_t* tag) {
    if (NLP_IT_PLAIN_PATHS || start == nullptr || root == nullptr)
        return utils::tree::nextTagGeneral(start, root, flag, tag);
    // A tag name's own text, the way the stages ask: pointer comparisons only. The pipeline benchmark over
    // fortunes-it runs 1.9% fewer instructions with this path (callgrind). kindOf gives kKindOther for a
    // null tag too, and the bounds under a tree's root are the tree alone: 0.65% fewer again.
    const utils::tree::KindBits kind = utils::tree::kindOf(tag);
    if (kind == utils::tree::kKindOther) return utils::tree::nextTagGeneral(start, root, flag, tag);
    if ((root->below & kind) == 0) return nullptr;
    if (start != root && !utils::tree::belowOtherThan(start, root)) return nullptr;
    return utils::tree::nextByPointer(start, root, tag, kind);
}

// Same bounds as the forward walk; nothing lies before the root itself.
Item* utt_walk_prev_tag(Item* start, Item* root, int /*flag*/, const char16_t* tag) {
    if (NLP_IT_PLAIN_PATHS || start == nullptr || root == nullptr)
        return utils::tree::prevTagGeneral(start, root, tag);
    // A tag name's own text, with the forward walk's tests: 0.2% fewer instructions over the pipeline.
    const utils::tree::KindBits kind = utils::tree::kindOf(tag);
    if (kind == utils::tree::kKindOther) return utils::tree::prevTagGeneral(start, root, tag);
    if ((root->below & kind) == 0) return nullptr;
    if (start == root || !utils::tree::belowOtherThan(start, root)) return nullptr;
    return utils::tree::prevByPointer(start, root, tag, kind);
}

}  // extern "C"
