// The local-language edition's texts.
#pragma once

class QTranslator;

// Loads the embedded local-language catalogue into the translator; false when it is missing.
bool LoadLocalTexts(QTranslator& translator);
