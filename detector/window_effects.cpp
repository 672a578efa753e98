/*
 * Maps a failure's reason to a message for the window's own ShowMessage.
 */
#include "window_effects.h"

#include "exchange_failures.h"

void WindowEffects::ShowFailure(const ExchangeFailure& failure) { ShowMessage(MessageOf(failure.reason)); }
