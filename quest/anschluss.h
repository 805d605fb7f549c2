// Wires the layers below to the quests: the places ask the quest triggers,
// the rules' messages get the quest placeholders. Each program calls it once
// at start.
#pragma once

void VerbindeQuest();
