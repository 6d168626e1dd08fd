#pragma once
// The column-template editor of the settings screen (edit_tmpl): edits the
// settings screen's eight templates; nothing is taken over until the
// settings screen is confirmed.
#include <optional>

#include "project/templates.h"

// Runs the editor modally on a copy of `list`: the edited eight texts when
// confirmed, nothing when cancelled (or the panel could not be loaded).
std::optional<TemplateStrings> RunTemplateEditor(const TemplateStrings& list);

void RegisterTemplateEditorCallbacks();
