#include "viewer/core/viewer.h"

namespace novark::viewer {

// TODO(modes): not yet written.
void Viewer::FormActivate() {}
void Viewer::RadioButton1Click() {}
void Viewer::RadioButton2Click() {}
void Viewer::RadioButton3Click() {}
void Viewer::ComboBox1DropDown() {}
void Viewer::ComboBox1Click() {}
void Viewer::ComboBox1Change() {}
void Viewer::Edit1Change() {}
void Viewer::Edit1KeyDown(int) {}
void Viewer::Button5Click() {}

}  // namespace novark::viewer
