// Who is using the program, for the records' "technician:" line when nobody says otherwise.
#pragma once

#include <string>

// The system's full name of the user where there is one ("Ana Čović"), else the login name
// ("ana"); empty when the system knows neither. UTF-8.
std::string UsersOwnName();
