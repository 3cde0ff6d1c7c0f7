#pragma once

#include "platform/objects/Behaviour.h"

// Carried by enemy templates; it has no behaviour of its own.
class EnemyColorController : public platform::Behaviour {};
