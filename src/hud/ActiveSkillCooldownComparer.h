#pragma once

class ActiveSkill;

// Orders active skills by the time left to their next cast, soonest first. A strict order (equal
// times compare false both ways), so it is safe for sorting; ties stay in no fixed order.
class ActiveSkillCooldownComparer {
public:
    // -1 when x is due strictly sooner than y, 1 when y is due strictly sooner, 0 on a tie.
    int Compare(ActiveSkill& x, ActiveSkill& y) const;
    bool operator()(ActiveSkill& x, ActiveSkill& y) const { return Compare(x, y) < 0; }
};
