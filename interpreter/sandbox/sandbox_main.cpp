// The process that runs one model-written program, contained, and speaks to the application over
// its standard input and output.
#include "interpreter/runtime.h"
#include "interpreter/sandbox/sandbox_session.h"

int main()
{
    tavrolo::interpreter::keepFreedMemoryForReuse();
    tavrolo::sandbox::runSandboxProcess();
}
