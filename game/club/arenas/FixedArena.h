#pragma once

#include "game/club/arenas/BaseArena.h"

#include <vector>

namespace Pavondel2
{

// A route arena: trainees travel the arena's way points one behind the other; attribute 1 is how
// many may be on the route at once. The route, not the trainee's timer, ends each run.
class FixedArena : public BaseArena
{
public:
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void UpgradeArena(int attribute, int level) override;
    bool HasFreePosition() override;
    void StartTraining(Trainee* trainee) override;
    void StopTraining(Trainee* trainee) override;

    // Height added to way point 0 where a trainee is put on the route.
    virtual float TrainingOffset() const { return 0.0f; }
    // The route of one trainee.
    virtual engine::Sequence TraininngCor(Trainee* trainee);
    // Undoes what the route did to the trainees when the arena is hidden.
    virtual void RestoreTrainingTrainees(const std::vector<Trainee*>& trainees);

    const std::vector<Trainee*>& TrainingTrainees() const { return m_TrainingTrainees; }

    // Routes of a start: the next may start only once the last one is inside and at least one
    // way-point gap along.
    static bool MayStartNext(int onRoute, int maxQueueLength, bool lastInside, float lastDistanceToStart,
                             float firstGap);

protected:
    bool OnRoute(const Trainee* trainee) const;
    // Until the trainee is Training and inside the arena, or no longer on the route.
    engine::WaitUntil WaitForTrainingOnRoute(Trainee* trainee);
    // A trainee hidden mid-route leaves the route; true when it is no longer there to move.
    bool LostFromRoute(Trainee* trainee);

    std::vector<Trainee*> m_TrainingTrainees;
};

// The plum-blossom posts: the trainee stands on each post and jumps to the next.
class PlumPileArena : public FixedArena
{
public:
    void OnInit(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;
    float TrainingOffset() const override { return m_PlumPileOffset; }
    engine::Sequence TraininngCor(Trainee* trainee) override;
    void RestoreTrainingTrainees(const std::vector<Trainee*>& trainees) override;

    // Seconds a trainee stands on each of n posts so that the run lasts duration; negative is none.
    static float StayDuration(float duration, float jumpDuration, int postCount);

protected:
    float m_JumpDuration = 0.25f;
    float m_PlumPileOffset = 0.25f;
    SpriteRef m_OriginalSprite;
};

// The balance beam: the trainee walks the beam at an even speed.
class BalanceArena : public FixedArena
{
public:
    void OnInit(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;
    engine::Sequence TraininngCor(Trainee* trainee) override;

protected:
    SpriteRef m_OriginalSprite;
};

} // namespace Pavondel2
