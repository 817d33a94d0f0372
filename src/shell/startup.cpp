/*
 * Both handlers take the application and return without acting.
 */
#include "shell/startup.h"

namespace fw::shell {

void Form_Load(App&) {}
void Form_Unload(App&) {}

}  // namespace fw::shell
