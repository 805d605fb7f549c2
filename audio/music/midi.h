// MIDI output: the start and stop of the configured music device, the
// silencing of its channels, the carrying of channel messages to a device
// that takes them, and the MPU-401 in UART mode.
#pragma once

#include <cstdint>

#include "audio/music/sequencer.h"

// Set when the MPU-401 (or another device that takes messages) is in use.
extern uint8_t MessageDriven;

// 1 when every selected music device started, 0 when one failed (and was
// deselected).
int StartMidiDevice(const char* driverDirectory);
void StopMidiDevice(const char* driverDirectory);

// Data bytes after a status byte: 1 for program change and channel
// pressure, 0 for system messages, else 2.
int DataBytes(uint8_t status);

// Sends status | channel and the message's data bytes; the pointer behind
// the data bytes.
const uint8_t* SendMidiMessage(uint8_t status, int channel, const uint8_t* data);

int ResetMpu401();
int SendMpuCommand(uint8_t command);
int WriteMpuData(uint8_t value);
int SendMpu401(const uint8_t* bytes, int count);
