/*
 * Enabling starts two independent chains: a look check that repeats each second, and a scale pulse
 * in which Big and Shrink schedule each other. Their callbacks hold a handle to the field, so a
 * call that outlives it does nothing. StopOwnWork ends both chains on disable and before a new
 * start.
 */
#include "weapons/FieldDamage.h"

#include "enemies/EnemyBase.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"

void FieldDamage::OnEnable() {
    StopOwnWork();
    detectorsignal();
    Check();
    Big();
}

void FieldDamage::OnDisable() { StopOwnWork(); }

// Timed calls, tweens keyed to the component and tweens keyed to its transform are cleared
// separately; leaving one out would let old work run beside the new.
void FieldDamage::StopOwnWork() {
    CancelCalls();
    platform::Tweens::KillAll(*this);
    platform::Tweens::KillAll(transform());
}

// Looks are only switched on here, so a lowered level hides none. With 3 looks, level 2 shows the
// first two and level 5 shows all three; a missing property counts as level 0.
void FieldDamage::Check() {
    const int level = FieldDamageProperty ? FieldDamageProperty->Level : 0;
    const std::size_t count = level > 0 ? std::min(UpgradedLooks.size(), static_cast<std::size_t>(level)) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (platform::SceneObject* look = UpgradedLooks[i].Get()) look->SetActive(true);
    }
}

void FieldDamage::detectorsignal() {
    Check();
    platform::Handle<FieldDamage> self(*this);
    platform::Tweens::DelayedCall(*this, 1.0f, [self] {
        if (self) self->detectorsignal();
    });
}

void FieldDamage::Big() {
    platform::Tweens::Scale(transform(), glm::vec3(1.0f), 0.2f).BindTo(*this);
    platform::Handle<FieldDamage> self(*this);
    CallAfter(3.0f, "Shrink", [self] {
        if (self) self->Shrink();
    });
}

void FieldDamage::Shrink() {
    platform::Tweens::Scale(transform(), glm::vec3(0.0f), 0.3f).BindTo(*this);
    platform::Handle<FieldDamage> self(*this);
    CallAfter(3.0f, "Big", [self] {
        if (self) self->Big();
    });
}

void FieldDamage::fire() {
    if (!gameObject().activeInHierarchy()) return;
    const float value = FieldDamageProperty ? FieldDamageProperty->GetValue() : 0.0f;
    // The size is read again on each pass, so the loop stays in range if a hit changes the list.
    for (std::size_t i = 0; i < Targets.size(); ++i) {
        platform::SceneObject* target = Targets[i].Get();
        if (!target) continue;
        if (auto* enemy = target->GetComponent<Orbek::Strondel::EnemyBase>()) enemy->GetDamage(value);
    }
    if (!gameObject().activeInHierarchy()) return;
    platform::Handle<FieldDamage> self(*this);
    platform::Tweens::DelayedCall(*this, fireFrequency, [self] {
        if (self) self->detectorsignal();
    });
}

STRONDEL_REGISTER(FieldDamage, "FieldDamage", platform::TypeKind::Component)
    .Field("FieldDamageProperty", &FieldDamage::FieldDamageProperty)
    .Field("fireFrequency", &FieldDamage::fireFrequency)
    .Field("UpgradedLooks", &FieldDamage::UpgradedLooks)
    .Method("fire", &FieldDamage::fire);
