// Zone and contact events: this step's touching pairs from Bullet's manifolds, diffed against
// the last step's, and the hooks they call.
#include "platform/physics/PhysicsWorldInternal.h"

// Turns Bullet's manifolds into sorted pairs of touching colliders and compares them with the
// pairs kept from the last step, which yields zone exits, zone entries and new contacts. Pairs are
// ordered by the first handle's key, then the second's, and the searches and differences here
// depend on that order. Hooks run in the middle of this and may take colliders out of play, so the
// kept pairs are updated before the hooks that concern them, and handles are resolved again before
// use.
bool PhysicsWorld::PairLess::operator()(const Pair& a, const Pair& b) const {
    if (a.first.key() != b.first.key()) return a.first.key() < b.first.key();
    return a.second.key() < b.second.key();
}

void PhysicsWorld::leftPlay(const ComponentRef& r) {
    // Now, so that counts never stick. A leave is rare: its own list is made here.
    std::vector<Pair> left;
    // The pairs go before any hook runs, so a hook that removes another collider cannot make the
    // same exit fire twice.
    std::erase_if(zonePairs_, [&](const Pair& p) {
        if (p.first != r && p.second != r) return false;
        left.push_back(p);
        return true;
    });
    // Contacts have no end hook, so they are simply forgotten.
    std::erase_if(contactPairs_, [&](const Pair& p) { return p.first == r || p.second == r; });
    for (const Pair& p : left) {
        auto* zone = static_cast<Collider*>(p.first.get());
        auto* other = static_cast<Collider*>(p.second.get());
        // If either collider is already gone, neither side is told.
        if (zone && other) {
            notify(*zone, *other, ZoneExit);
            notify(*other, *zone, ZoneExit);
        }
    }
}

void PhysicsWorld::notify(Collider& receiver, Collider& other, int kind) {
    SceneObject& o = receiver.object();
    // Each side is notified by its own call, so an inactive receiver does not stop the other from
    // hearing.
    if (!o.activeInHierarchy()) return;
    // A copy, so the text stays valid for later hooks even if an earlier one destroys the other
    // collider.
    const std::string tag = other.tag();
    SceneObject* targets[2] = {&o, nullptr};
    // The body's object hears of its child colliders' events too; when the collider sits on that
    // same object it is not told twice.
    if (Rigidbody* rb = receiver.attachedRigidbody(); rb && &rb->object() != &o) targets[1] = &rb->object();
    const Component::Hook hook = kind == ZoneEnter  ? Component::HookZoneEnter
                                 : kind == ZoneExit ? Component::HookZoneExit
                                                    : Component::HookContact;
    const char* what = kind == ZoneEnter ? "zone-enter hook" : kind == ZoneExit ? "zone-exit hook" : "contact hook";
    for (SceneObject* t : targets) {
        if (!t) continue;
        // Taken first: a hook may add or remove components. Only kinds with the hook are told.
        const size_t from = receivers_.size();
        for (const auto& c : t->components())
            if (c->usesHook(hook)) receivers_.emplace_back(c.get());
        // The list is walked by index between fixed bounds because a nested notify may grow the
        // vector and move its storage. If this call holds 0 to 2, a nested one starts at 3 and
        // cuts back to 3 when done.
        const size_t to = receivers_.size();
        for (size_t i = from; i < to; ++i) {
            // Resolved on each turn, since an earlier hook may have destroyed or switched off this
            // component.
            Component* c = receivers_[i].get();
            if (!c || !c->isActiveAndEnabled()) continue;
            engine_.run(c, what, [&] {
                if (kind == ZoneEnter)
                    c->onZoneEnter(other, tag);
                else if (kind == ZoneExit)
                    c->onZoneExit(other, tag);
                else
                    c->onContact(other, tag);
            });
        }
        receivers_.resize(from);
    }
}

// Duplicates must go because the set differences count copies: a pair found twice now and kept
// once would leave one copy over and look like a new entry.
void PhysicsWorld::sortUnique(Pairs& pairs) {
    std::sort(pairs.begin(), pairs.end(), PairLess{});
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

bool PhysicsWorld::holds(const Pairs& sorted, const Pair& p) { return std::binary_search(sorted.begin(), sorted.end(), p, PairLess{}); }

void PhysicsWorld::updateEvents() {
    Impl& w = *impl_;
    Pairs& zones = zonesNow_;
    Pairs& contacts = contactsNow_;
    zones.clear();
    contacts.clear();
    const int count = w.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const btManifoldPoint* touching = nullptr;
        // Bullet keeps manifolds for shapes that are merely close, so one counts only if it has a
        // point within TouchDistance. The first such point also supplies the child indices that
        // pick the colliders.
        for (int k = 0; k < m->getNumContacts() && !touching; ++k)
            if (m->getContactPoint(k).getDistance() <= TouchDistance) touching = &m->getContactPoint(k);
        if (!touching) continue;
        Collider* a = colliderOf(m->getBody0(), touching->m_index0);
        Collider* b = colliderOf(m->getBody1(), touching->m_index1);
        if (!a || !b || a == b) continue;
        const ComponentRef ra(a), rb(b);
        if (a->isTrigger || b->isTrigger) {
            // The zone goes first; between two zones, the lower key does. Zones with keys 4 and 9
            // always give (4, 9), whichever body Bullet lists first, while a zone 9 holding a
            // plain collider 4 gives (9, 4).
            const bool aIsZone = a->isTrigger && (!b->isTrigger || ra.key() < rb.key());
            zones.push_back(aIsZone ? Pair{ra, rb} : Pair{rb, ra});
        } else {
            const Body* ba = bodyOfEntry(m->getBody0());
            const Body* bb = bodyOfEntry(m->getBody1());
            // Contacts count only if at least one side has a dynamic body, and the lower key goes
            // first so a pair looks the same every step.
            if ((ba && ba->dynamic()) || (bb && bb->dynamic())) contacts.push_back(ra.key() < rb.key() ? Pair{ra, rb} : Pair{rb, ra});
        }
    }
    sortUnique(zones);
    sortUnique(contacts);
    // Exits first, then entries, then contacts, each in a fixed order. Hooks may switch
    // colliders off, which removes their pairs (with their exits) as it happens.
    exits_.clear();
    entries_.clear();
    starts_.clear();
    // If the kept pairs are A and B and this step has B and C, A exits, C enters and B causes no
    // call.
    std::set_difference(zonePairs_.begin(), zonePairs_.end(), zones.begin(), zones.end(), std::back_inserter(exits_), PairLess{});
    std::set_difference(zones.begin(), zones.end(), zonePairs_.begin(), zonePairs_.end(), std::back_inserter(entries_), PairLess{});
    std::set_difference(contacts.begin(), contacts.end(), contactPairs_.begin(), contactPairs_.end(), std::back_inserter(starts_),
                        PairLess{});
    if (!exits_.empty()) std::erase_if(zonePairs_, [&](const Pair& p) { return holds(exits_, p); });
    // Replaced before any hook runs, so a lasting contact is reported once and leftPlay can still
    // drop pairs from it.
    contactPairs_.assign(contacts.begin(), contacts.end());
    const auto inPlay = [&](const ComponentRef& r) {
        auto* c = static_cast<Collider*>(r.get());
        return c && w.inPlay(c);
    };
    // The lists are walked by index and copied out: a hook may make another step's worth of
    // events only through leftPlay, which keeps to the kept pairs.
    for (size_t i = 0; i < exits_.size(); ++i) {
        const Pair p = exits_[i];
        auto* zone = static_cast<Collider*>(p.first.get());
        auto* other = static_cast<Collider*>(p.second.get());
        if (zone && other) {
            notify(*zone, *other, ZoneExit);
            notify(*other, *zone, ZoneExit);
        }
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Pair p = entries_[i];
        // An earlier hook may have taken one of them out of play; keeping the pair now would leave
        // it without an exit, since that leave has already been handled.
        if (!inPlay(p.first) || !inPlay(p.second)) continue;
        // Kept before its hooks run, so that if one of them removes a collider, leftPlay finds the
        // pair and fires the exit. Inserting at the lower bound keeps the list sorted.
        zonePairs_.insert(std::lower_bound(zonePairs_.begin(), zonePairs_.end(), p, PairLess{}), p);
        auto* zone = static_cast<Collider*>(p.first.get());
        auto* other = static_cast<Collider*>(p.second.get());
        notify(*zone, *other, ZoneEnter);
        // The first hook may have ended the overlap, with its exits already sent, so the second
        // enter must not follow them.
        if (holds(zonePairs_, p)) notify(*other, *zone, ZoneEnter);
    }
    for (size_t i = 0; i < starts_.size(); ++i) {
        const Pair p = starts_[i];
        if (!inPlay(p.first) || !inPlay(p.second)) continue;
        auto* a = static_cast<Collider*>(p.first.get());
        auto* b = static_cast<Collider*>(p.second.get());
        notify(*a, *b, Contact);
        // Checked again, as the first hook may have taken either collider out of play.
        if (inPlay(p.first) && inPlay(p.second)) notify(*b, *a, Contact);
    }
}

// Answers from the kept pairs, so it reflects the last events processed and not transforms moved
// since. Where two zones overlap, only the one with the lower key is listed as holding the other.
std::vector<Collider*> PhysicsWorld::zonesHolding(const Collider& c) const {
    std::vector<Collider*> out;
    for (const Pair& p : zonePairs_)
        if (p.second.get() == &c) out.push_back(static_cast<Collider*>(p.first.get()));
    return out;
}

std::vector<Collider*> PhysicsWorld::collidersIn(const Collider& zone) const {
    std::vector<Collider*> out;
    for (const Pair& p : zonePairs_)
        if (p.first.get() == &zone) out.push_back(static_cast<Collider*>(p.second.get()));
    return out;
}
