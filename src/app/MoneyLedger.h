// The run's money ledger: every change of the player's money, put down to the component code
// that made it (a button's operation, a listener, a frame hook, a timed sequence), summed per
// readable source, with the job rounds those changes complete.
#pragma once
#include "platform/core/Engine.h"

#include <string>
#include <string_view>
#include <vector>

class MoneyLedger : public CodeObserver {
public:
    struct Source {
        std::string name;
        double earned = 0;
        double spent = 0;  // a positive amount
        int rounds = 0;    // job rounds completed
    };

    // Watches `money` from its value now on.
    explicit MoneyLedger(const float& money);

    void entering(const Component* component, const char* what) override;
    void leaving(const Component* component, const char* what) override;
    // Puts what changed since the last look down to the code running now ("other" outside any);
    // call it before reading the totals.
    void settle();

    // In the order each source first changed the money.
    const std::vector<Source>& sources() const { return sources_; }
    int jobsDone() const;
    bool moneyChanged() const { return !sources_.empty(); }

    // The readable source of a change made by a component of `kind` running `what` (an
    // operation's name, "frame hook" ...); unknown kinds stand as themselves.
    static std::string sourceOf(std::string_view kind, std::string_view what);
    // Whether a change of `net` made by `component`'s code, now finished, completes a job round.
    static bool completesRound(const Component& component, std::string_view source, double net);

private:
    // The kind is looked up only when the money moved: most code never touches it, and the
    // ledger is told about every piece of a frame.
    struct Running {
        const Component* component;
        const char* what;
        double net = 0;
    };
    static std::string sourceOf(const Running& r);
    void attribute(double delta);
    Source& sourceNamed(const std::string& name);

    const float* money_;
    float seen_;
    std::vector<Running> running_;
    std::vector<Source> sources_;
};
