#pragma once

#include "engine/core/Vector.h"
#include "game/data/Enums.h"
#include "game/data/rows/Currency.h"
#include "game/frame/Constant.h"
#include "game/frame/entity/EntityData.h"

#include <string>
#include <utility>

namespace Pavondel2
{

class DRDialog;

// Mood or dialogue bubble over a person; it hangs on the person itself (no path).
class BubbleEffectData : public ChildEntityData
{
public:
    BubbleEffectData(int entityId, int typeId, int parentId, Pavondel2::Emotion emotion,
                     const DRDialog* dialog)
        : ChildEntityData(entityId, typeId, parentId), m_Emotion(emotion), m_Dialog(dialog)
    {
    }

    Pavondel2::Emotion Emotion() const { return m_Emotion; }
    // Null for a plain mood bubble; a dialogue row brings its own text and emotion.
    const DRDialog* Dialog() const { return m_Dialog; }

protected:
    Pavondel2::Emotion m_Emotion = Pavondel2::Emotion::None;
    const DRDialog* m_Dialog = nullptr;
};

// The reward bubble over a trainee; the icon follows the currency.
class BubbleEffectRewardData : public ChildEntityData
{
public:
    BubbleEffectRewardData(int entityId, int typeId, int parentId, std::string path,
                           Pavondel2::Currency currency)
        : ChildEntityData(entityId, typeId, parentId, std::move(path)), Currency(currency)
    {
    }

    Pavondel2::Currency Currency = Pavondel2::Currency::Coin;
};

// The build progress over a facility; the owner reads the facility's place back through Index.
class BuildEffectData : public ChildEntityData
{
public:
    BuildEffectData(int entityId, int typeId, int parentId, std::string path, int index)
        : ChildEntityData(entityId, typeId, parentId, std::move(path)), m_Index(index)
    {
    }

    int Index() const { return m_Index; }

protected:
    int m_Index = 0;
};

// Sparkles over a decorated arena: emission per second and the size of the emitting shape.
class DecorationEffectData : public ChildEntityData
{
public:
    DecorationEffectData(int entityId, int typeId, int parentId, std::string path, int count,
                         const engine::Vector3& shapeScale)
        : ChildEntityData(entityId, typeId, parentId, std::move(path)), m_ParticleCount(count),
          m_ShapeScale(shapeScale)
    {
    }

    int ParticleCount() const { return m_ParticleCount; }
    const engine::Vector3& ShapeScale() const { return m_ShapeScale; }

protected:
    int m_ParticleCount = 0;
    engine::Vector3 m_ShapeScale{1.0f, 1.0f, 1.0f};
};

// A floating income text at a world position.
class CoinTextEffectData : public EffectData
{
public:
    CoinTextEffectData(int entityId, int typeId, double coin) : EffectData(entityId, typeId), m_Coin(coin) {}

    double Coin() const { return m_Coin; }

protected:
    double m_Coin = 0.0;
};

// A progress bar over a person (entity type ProgressBar); progress 0..1.
class ProgressBarData : public ChildEntityData
{
public:
    ProgressBarData(int entityId, int parentId, std::string path, float progress)
        : ChildEntityData(entityId, Constant::Entity::ProgressBar, parentId, std::move(path)),
          m_Progress(progress)
    {
    }
    ProgressBarData(int entityId, int parentId, float progress)
        : ProgressBarData(entityId, parentId, std::string(), progress)
    {
    }

    float Progress() const { return m_Progress; }
    void SetProgress(float progress) { m_Progress = progress; }

protected:
    float m_Progress = 0.0f;
};

} // namespace Pavondel2
