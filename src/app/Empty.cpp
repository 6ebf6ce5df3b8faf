// Keeps the app library non-empty until the command line lands.
