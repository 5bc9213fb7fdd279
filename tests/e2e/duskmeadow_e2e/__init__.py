"""What the end-to-end tests share, one module a concern: the Wine session (wine_session), its
programs (wine_processes), windows (wine_windows), X input (x_input), screenshots, the registry,
the prefix's files (prefix_files), the base test case (wine_test), and the helpers of the saver's,
the ends of a run's, the settings dialog's, the monitors' tests and those of a saver nobody sees
(saver, clean_end, config, monitors, presence); for the measure scripts, the frames a program
painted and its CPU meanwhile (paints)."""
