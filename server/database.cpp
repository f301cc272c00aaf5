/*
 * Picks the backend by prefix; a name without one is an SQLite file.
 */
#include "server/database.h"

std::unique_ptr<Database> OpenDatabase(const std::string& where) {
  if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) return OpenPostgresDatabase(where);
  return OpenSqliteDatabase(where);
}
