#pragma once

#include "platform/objects/Behaviour.h"

// Carried by enemy templates and referenced by enemies and the boss; it has no behaviour.
class EnemySwitchSide : public platform::Behaviour {};
