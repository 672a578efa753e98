#include "unprogrammed_edits.h"

#include "careful_programming.h"

void UnprogrammedEdits::KeepIfEdited(const std::string& image, ExchangeRecorder& history) {
    if (!Differ(image)) return;
    history.Record(RecordOf(HistoryEvent::Edited, image, {}));
    Settle(image);
}
