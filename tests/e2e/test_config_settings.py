"""Choosing the transition in the real .scr with the mouse and the keyboard, and what ends up in the
registry; the error boxes of a damaged value and of a key that cannot be written."""

from duskmeadow_e2e import config as cs
from duskmeadow_e2e import registry, wine_processes, wine_session, wine_test, x_input

WIPE_LEFT = 7


class SettingsTest(cs.SettingsClearedTestCase):
    clear_each_test = True

    def open_dialog(self, condition=lambda d: d.caption == cs.TITLE):
        self.saver = self.start_saver()
        return cs.wait_for_dialog(condition)

    def assert_ended(self):
        self.assertEqual(self.saver.wait(), 0)
        self.assertEqual(cs.dialogs(), [])

    def test_ok_stores_the_chosen_effect_and_the_page_that_showed(self):
        # (page showing when OK is clicked, "ActiveTabSheet" afterwards; Tips leaves the stored 9)
        for page, sheet in (("Options", 1), ("Links", 2), ("About", 3), ("Tips", 9)):
            with self.subTest(page=page):
                cs.store(cs.ACTIVE_TAB_SHEET, 9)
                dialog = self.open_dialog()
                self.assertEqual(dialog.page, "Tips", "opens on Tips whatever is stored")
                dialog = cs.choose_effect(cs.show_page(dialog, "Options"), WIPE_LEFT)
                self.assertEqual(dialog.controls["comboEffekt"]["text"], "Wipe left")
                dialog = cs.show_page(dialog, page)
                cs.click_control(dialog, "Button9")
                self.assert_ended()
                self.assertEqual(cs.stored(cs.EFFECT), WIPE_LEFT)
                self.assertEqual(cs.stored(cs.ACTIVE_TAB_SHEET), sheet)

    def test_abbrechen_after_a_change_leaves_both_values_untouched(self):
        cs.store(cs.EFFECT, 4)
        cs.store(cs.ACTIVE_TAB_SHEET, 2)
        dialog = self.open_dialog()
        self.assertEqual(dialog.selection, 4)
        dialog = cs.choose_effect(cs.show_page(dialog, "Options"), WIPE_LEFT)
        cs.click_control(dialog, "Button10")
        self.assert_ended()
        self.assertEqual(cs.stored(cs.EFFECT), 4)
        self.assertEqual(cs.stored(cs.ACTIVE_TAB_SHEET), 2)

    def test_a_stored_index_outside_the_list_selects_nothing_and_enter_stores_minus_one(self):
        cs.store(cs.EFFECT, 30)
        dialog = self.open_dialog()
        self.assertEqual(dialog.selection, -1)
        self.assertEqual(dialog.focus(), "PageControl1")
        x_input.key("Return")
        self.assert_ended()
        self.assertEqual(cs.stored(cs.EFFECT), -1)
        self.assertIsNone(cs.stored(cs.ACTIVE_TAB_SHEET), "Tips writes no page")

    def test_a_value_of_the_wrong_type_is_reported_and_the_dialog_opens_without_selection(self):
        cs.store(cs.EFFECT, registry.RegValue.string("7"))
        self.saver = self.start_saver()
        box, texts = cs.wait_for_message_box()
        self.assertIn("Invalid data type for 'Effect'.", texts)
        self.assertEqual(box["text"], cs.TITLE)
        x_input.key("Return")  # the box's own OK

        dialog = cs.wait_for_dialog()
        self.assertEqual(cs.message_boxes(), [])
        self.assertEqual(dialog.caption, "Vorlage", "the caption is set after the settings are read")
        self.assertEqual(dialog.page, "Tips")
        self.assertEqual(dialog.selection, -1)
        cs.click_control(dialog, "Button9")
        self.assert_ended()
        self.assertEqual(cs.stored(cs.EFFECT), -1, "OK replaces the damaged value")

    def test_a_failing_write_is_reported_and_the_dialog_stays_open(self):
        registry.reg_delete_key("Software\\Quillmarsh")
        self.addCleanup(registry.reg_delete_key, "Software\\Quillmarsh")
        wine_processes.probe("volatile-key", "Software\\Quillmarsh")

        dialog = self.open_dialog()
        self.assertEqual(dialog.selection, 23, "a key that cannot be made reads as holding nothing")
        cs.click_control(dialog, "Button9")
        box, texts = cs.wait_for_message_box()
        self.assertTrue(any(text.startswith("Failed to set data for 'Effect'") for text in texts), texts)
        x_input.key("Return")
        wine_session.wait_until(lambda: not cs.message_boxes(), what="the error box closed")
        self.assertEqual(len(cs.dialogs()), 1, "the dialog stays open")
        self.assertTrue(self.saver.running())

        cs.click_control(cs.wait_for_dialog(), "Button10")
        self.assert_ended()
        self.assertFalse(registry.reg_key_exists(cs.SETTINGS_KEY))


class KeyboardTest(cs.SettingsClearedTestCase):
    clear_each_test = True

    def setUp(self):
        super().setUp()
        self.saver = self.start_saver()
        self.dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE and d.focus() == "PageControl1")

    def focus_after(self, key):
        before = cs.dialogs()[0].focus()
        x_input.key(key)
        return wine_session.wait_until(lambda: (lambda f: f if f != before else None)(cs.dialogs()[0].focus()),
                                  what=f"the focus to move on {key}")

    def test_tab_goes_from_the_tabs_to_the_page_then_abbrechen_then_ok(self):
        orders = {
            "Tips": ["Button10", "Button9", "PageControl1"],
            "Options": ["comboEffekt", "Button10", "Button9", "PageControl1"],
            "About": ["Button1", "Button10", "Button9", "PageControl1"],
            "Links": ["Button10", "Button9", "PageControl1"],
        }
        for page, order in orders.items():
            with self.subTest(page=page):
                cs.show_page(cs.dialogs()[0], page)
                self.assertEqual([self.focus_after("Tab") for _ in order], order)
        self.assertEqual([self.focus_after("shift+Tab") for _ in range(3)], ["Button9", "Button10", "PageControl1"])
        cs.click_control(cs.dialogs()[0], "Button10")
        self.assertEqual(self.saver.wait(), 0)

    def test_ctrl_tab_turns_the_pages(self):
        expected = [("ctrl+Tab", "Options"), ("ctrl+Tab", "Links"), ("ctrl+shift+Tab", "Options"),
                    ("ctrl+shift+Tab", "Tips")]
        for key, page in expected:
            x_input.key(key)
            cs.wait_for_dialog(lambda d: d.page == page and d.controls[f"t{cs.PAGES.index(page) + 1}"]["visible"],
                               what=f"the {page} page after {key}")
        cs.click_control(cs.dialogs()[0], "Button10")
        self.assertEqual(self.saver.wait(), 0)

    def test_enter_presses_the_focused_button_and_escape_does_nothing(self):
        cs.store(cs.EFFECT, 5)  # what OK would overwrite
        self.assertTrue(self.dialog.controls["Button9"]["default"])
        x_input.key("Escape")
        # Keys are handled in order: once Tab has moved the focus, Escape has had its turn.
        self.assertEqual(self.focus_after("Tab"), "Button10")
        self.assertTrue(self.saver.running(), "no cancel key")
        dialog = cs.dialogs()[0]
        self.assertTrue(dialog.controls["Button10"]["default"], "the focused button shows as the default")
        self.assertFalse(dialog.controls["Button9"]["default"])
        x_input.key("Return")
        self.assertEqual(self.saver.wait(), 0)
        self.assertEqual(cs.stored(cs.EFFECT), 5, "Enter on Abbrechen does not save")

    def focus_list(self):
        """The Options page with the keyboard focus on the closed list."""
        dialog = cs.show_page(cs.dialogs()[0], "Options")
        self.assertEqual(self.focus_after("Tab"), "comboEffekt")
        return cs.wait_for_dialog(lambda d: not d.controls["comboEffekt"]["dropped"], what="the closed list")

    def test_enter_on_the_open_list_closes_it_and_enter_on_the_closed_list_presses_ok(self):
        # Nothing stored: the list opens on Fade (23).
        self.focus_list()
        x_input.key("alt+Down")
        cs.wait_for_dialog(lambda d: d.controls["comboEffekt"]["dropped"], what="the open list")
        x_input.key("Up")  # entry 22 under the cursor of the open list
        x_input.key("Return")
        dialog = cs.wait_for_dialog(lambda d: not d.controls["comboEffekt"]["dropped"], what="the list closed")
        self.assertTrue(self.saver.running(), "Enter in the open list does not press OK")
        self.assertEqual(dialog.selection, 22)
        self.assertIsNone(cs.stored(cs.EFFECT), "nothing saved yet")
        x_input.key("Return")
        self.assertEqual(self.saver.wait(), 0)
        self.assertEqual(cs.stored(cs.EFFECT), 22, "Enter on the closed list pressed OK")

    def test_alt_f4_closes_without_saving(self):
        # With the focus on the list, which under Wine keeps system keys to itself.
        self.focus_list()
        x_input.key("Up")
        cs.wait_for_dialog(lambda d: d.selection == 22, what="entry 22 chosen")
        x_input.key("alt+F4")
        self.assertEqual(self.saver.wait(), 0)
        self.assertIsNone(cs.stored(cs.EFFECT), "Alt+F4 does not save")

if __name__ == "__main__":
    wine_test.main()
